#pragma once

#include "NoCancelDialog.h"

#include <memory>

namespace Ui {
class TAboutBox;
}

namespace qx::app {

// The product's picture, name, version, rights holder and distribution note.
class TAboutBox : public TNoCancelDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

private:
    std::unique_ptr<Ui::TAboutBox> ui;
};

} // namespace qx::app
