#include "QxApplication.h"

#include "ModalRunner.h"

#include <QIcon>
#include <exception>

// The pictures are compiled into the static library, so they are registered by hand.
static void RegisterResources() {
    Q_INIT_RESOURCE(qx);
}

namespace qx::app {

QxApplication::QxApplication(int& argc, char** argv) : QApplication(argc, argv) {
    RegisterResources();
    setApplicationName(QString::fromLatin1(Title));
    setDesktopFileName(QString::fromLatin1(Title));
    setWindowIcon(QIcon(QStringLiteral(":/qx/icon.png")));
}

bool QxApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        ShowException(failure.what());
    }
    return false;
}

void QxApplication::ShowException(const char* message) {
    ShowFailure(QString::fromUtf8(message), QString::fromLatin1(Title));
}

} // namespace qx::app
