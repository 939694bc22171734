// The font of a control's text: the application's family at a size in logical pixels and a
// CSS-style weight (400 regular, 600 semibold).
#pragma once

#include <QFont>

#include <cmath>

namespace vd {

inline QFont controlFont(double pixelSize, int weight = 400, double letterSpacing = 0) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

}  // namespace vd
