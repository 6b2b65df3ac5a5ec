#include "QxApplication.h"
#include "RuntimeFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The window tests need no display of their own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    // As the game starts.
    qx::app::ProvideRuntimeFolder();
    qx::app::QxApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
