// Glyphs of the icon fonts, the drawn copy glyph and the busy spinner, as painted by the controls.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace vd {

// Code points of the regular icon font the controls use.
namespace glyphs {
inline constexpr char32_t tick = 0xE182;
inline constexpr char32_t close = 0xE4F6;
inline constexpr char32_t caretDown = 0xE136;
inline constexpr char32_t caretRight = 0xE13A;
inline constexpr char32_t info = 0xE2CE;
inline constexpr char32_t checkCircle = 0xE184;
inline constexpr char32_t warning = 0xE4E0;
inline constexpr char32_t warningCircle = 0xE4E2;
inline constexpr char32_t magnifier = 0xE30C;
// In the codebase's own icon font, which ships no file: drawn as a path.
inline constexpr char32_t copy = 0xF000C;
}  // namespace glyphs

// Paints code point centred in box at size logical pixels.
void paintGlyph(QPainter& painter, const QRectF& box, char32_t codePoint, double size, const QColor& color);

// An indeterminate circular progress indicator of the given diameter and stroke; angle turns it.
void paintSpinner(QPainter& painter, const QRectF& box, double stroke, const QColor& color, double angle);

}  // namespace vd
