#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class THelpDialog;
}

namespace qx::app {

// The rules of the game, a picture of the goal position and the contact lines.
class THelpDialog : public QDialog {
    Q_OBJECT

public:
    explicit THelpDialog(QWidget* parent = nullptr);
    ~THelpDialog() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::THelpDialog> ui;
};

} // namespace qx::app
