#pragma once

#include <QFont>

namespace qx::app {

// The font of the dialogs: "MS Sans Serif" of 8 points (11 pixels), or the nearest sans
// serif face of about the same width where it is missing.
QFont FormFont();

} // namespace qx::app
