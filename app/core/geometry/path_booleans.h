// Union and difference of filled outlines.
#pragma once

#include <QPainterPath>

namespace vd {

QPainterPath unitedPath(const QPainterPath& a, const QPainterPath& b);
QPainterPath subtractedPath(const QPainterPath& a, const QPainterPath& b);

}  // namespace vd
