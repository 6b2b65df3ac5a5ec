#include "MainWindow.h"
#include "QxApplication.h"
#include "RuntimeFolder.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    std::unique_ptr<qx::app::QxApplication> application;
    try {
        qx::app::ProvideRuntimeFolder();
        application = std::make_unique<qx::app::QxApplication>(argc, argv);
        qx::app::TMainWindow mainWindow;
        mainWindow.show();
        qx::app::QxApplication::exec();
    } catch (const std::exception& failure) {
        if (application) {
            qx::app::QxApplication::ShowException(failure.what());
        } else {
            std::fputs(failure.what(), stderr);
            std::fputc('\n', stderr);
        }
    }
    return 0;
}
