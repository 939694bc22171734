// How one pen stroke becomes a filled outline: the outliner's settings from the stroke's pen, and
// the smooth closed path through the outline the outliner answers.
#pragma once

#include "core/geometry/freehand_outline.h"

#include <QPainterPath>

#include <vector>

namespace vd {

struct Stroke;

// A nib pen always thins fully and never simulates pressure; its ends are flat when asked. A
// plain pen thins only when pressure-sensitive, simulating pressure when none was recorded.
FreehandOptions buildPenStrokeOptions(const Stroke& stroke);

// Quadratic curves through the midpoints of the outline's edges, closed, filled non-zero so a
// stroke crossing itself stays one shape; empty below two points.
QPainterPath buildPenStrokePath(const std::vector<QPointF>& outline);

// The outline path of a stroke, empty when it has fewer than two points or its outline does.
QPainterPath penStrokePath(const Stroke& stroke);

}  // namespace vd
