// Reading SVG path data (the `d` attribute) into a path, and fitting a view box into a
// rectangle. The reader never fails: it stops at the first thing that does not fit and
// keeps the path read so far.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>
#include <string_view>

namespace vd {

// The path of `text` (commands M L H V C S Q T A Z, absolute and relative), even-odd filled.
// Reading stops at a number that is not finite.
QPainterPath parseSvgPath(std::string_view text);

// Scales a box of `viewBox` uniformly and centres it in `rect`; none for a box without
// positive width and height. The box's origin is taken as (0, 0).
std::optional<QTransform> svgFitTransform(QSizeF viewBox, const QRectF& rect);

// `path` mapped by svgFitTransform, or `path` itself when there is no transform.
QPainterPath fitSvgPath(const QPainterPath& path, QSizeF viewBox, const QRectF& rect);

}  // namespace vd
