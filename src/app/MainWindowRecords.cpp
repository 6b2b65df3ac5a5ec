#include "MainWindow.h"

namespace qx::app {

// Winning and the records table arrive with the records subsystem.
void TMainWindow::CheckVictory() {}

void TMainWindow::RatingsMenuIDClick() {}

} // namespace qx::app
