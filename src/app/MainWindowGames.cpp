#include "MainWindow.h"

namespace qx::app {

// Saved games arrive with the saved-game subsystem.
void TMainWindow::OnSaveGameMenuIDClick() {}

void TMainWindow::OnLoadGameMenuIDClick() {}

} // namespace qx::app
