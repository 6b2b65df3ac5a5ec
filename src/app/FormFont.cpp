#include "FormFont.h"

#include <QStringList>

namespace qx::app {

QFont FormFont() {
    QFont font;
    // The layouts are measured for a narrow face; the usual Linux default is wider and
    // would wrap the texts onto more lines than their boxes hold.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace qx::app
