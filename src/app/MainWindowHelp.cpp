#include "About.h"
#include "HelpDlg.h"
#include "MainWindow.h"
#include "ModalRunner.h"

namespace qx::app {

void TMainWindow::OnHelpMenuIDClick() {
    THelpDialog dialog;
    ModalRunner::Current().Exec(dialog);
}

void TMainWindow::OnAboutMenuIDClick() {
    TAboutBox dialog;
    ModalRunner::Current().Exec(dialog);
}

} // namespace qx::app
