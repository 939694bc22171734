// The copy glyph of the codebase's own icon set (code point U+F000C), drawn as a path
// because that icon font does not ship.
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace vd {

inline constexpr char32_t kCopyGlyphCodePoint = 0xF000C;

// Filled outline of two overlapping rounded squares, fitted into box with one uniform
// scale and centred; fill it with the icon colour.
QPainterPath copyGlyphPath(const QRectF& box);

}  // namespace vd
