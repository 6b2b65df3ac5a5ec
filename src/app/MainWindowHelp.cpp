#include "MainWindow.h"

namespace qx::app {

// The Help and About dialogs arrive with their own forms.
void TMainWindow::OnHelpMenuIDClick() {}

void TMainWindow::OnAboutMenuIDClick() {}

} // namespace qx::app
