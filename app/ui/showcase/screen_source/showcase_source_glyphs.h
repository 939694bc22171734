// The small line glyphs of the screen source controls, drawn as paths so they need no icon font.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vd {

enum class ShowcaseSourceGlyph { picture, video, appIcon, play, plus, cross, deviceScreen };

// Draws the glyph centred in box, size logical pixels across.
void paintShowcaseSourceGlyph(QPainter& painter, const QRectF& box, ShowcaseSourceGlyph glyph, double size,
                              const QColor& color);

}  // namespace vd
