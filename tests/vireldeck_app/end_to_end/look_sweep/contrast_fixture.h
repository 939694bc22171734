// WCAG 2.1 contrast over the colours a window actually draws: each text's ink laid over the colour
// that lies most under it in the window's pixels.
#pragma once

#include "vireldeck_app/end_to_end/look_sweep/drawn_text_fixture.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace vd::test {

// WCAG 2.1 relative luminance of an opaque colour.
double relativeLuminance(QColor colour);
// WCAG 2.1 contrast ratio, 1 to 21.
double contrastRatio(QColor a, QColor b);
// `over` laid on the opaque `under` with `over`'s alpha.
QColor composite(QColor over, QColor under);

// The colour most of `rect` of `pixels` shows, its pixels grouped by colours a few steps apart;
// pixels close to `ink` (the glyphs themselves) are left out while others remain.
std::optional<QColor> dominantColour(const QImage& pixels, const QRect& rect, std::optional<QColor> ink = {});

// What a text is judged as: large text (18 pt and more, or 14 pt bold) and icon glyphs need 3:1,
// other text 4.5:1.
bool isLargeOrIcon(const DrawnText& text);

struct TextContrast {
    QColor ink;         // as drawn: the text's ink over its background
    QColor background;
    double ratio = 21;
    double required = 4.5;
    bool hidden = false;  // nothing of the ink shows where the text was drawn: something covers it
};

// Nothing when the text lies outside the pixels.
std::optional<TextContrast> contrastOf(const DrawnText& text, const QImage& pixels);

}  // namespace vd::test
