#include "QxApplication.h"

#include "ModalRunner.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QTranslator>
#include <exception>

// The pictures are compiled into the static library, so they are registered by hand.
static void RegisterResources() {
    Q_INIT_RESOURCE(qx);
}

namespace qx::app {

namespace {

// The buttons of message boxes and dialogs carry their captions only, without pictures.
class PlainButtonsStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

} // namespace

QxApplication::QxApplication(int& argc, char** argv) : QApplication(argc, argv) {
    RegisterResources();
    setApplicationName(QString::fromLatin1(Title));
    setDesktopFileName(QString::fromLatin1(Title));
    setWindowIcon(QIcon(QStringLiteral(":/qx/icon.png")));
    setStyle(new PlainButtonsStyle); // the application takes ownership
    // The game speaks Russian whatever the system's language, and so do Qt's own dialogs
    // (the file dialogs, the question before a file is replaced): their texts where Qt's
    // translation has them, and the names of file types, numbers and dates of the locale.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    auto* translator = new QTranslator(this);
    if (translator->load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(translator);
    }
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
