#pragma once

#include <QApplication>

namespace qx::app {

// The application object. A failure that escapes an event handler is reported in a box
// captioned with the application's title, and the program goes on.
class QxApplication : public QApplication {
public:
    static constexpr const char* Title = "qx";

    QxApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard report of a failure: the message in a box with a stop icon.
    static void ShowException(const char* message);
};

} // namespace qx::app
