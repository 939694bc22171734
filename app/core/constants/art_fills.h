// Shorthand for the fills and elements of the built-in tile tables.
#pragma once

#include "core/constants/layered_art.h"

#include <QPointF>

#include <cstdint>
#include <vector>

namespace vd::art {

// Linear from `top` at the top edge's centre to `bottom` at the bottom edge's centre.
FillStyle topToBottom(uint32_t top, uint32_t bottom);
// Radial from `inner` at `centre` (fractions of the box) to `outer` at radius 0.5.
FillStyle radialFill(uint32_t inner, uint32_t outer, QPointF centre);

ShapeElement shape(ArtPathBuilder path, FillStyle fill);
// The element's gradient spans the whole art rectangle.
ShapeElement markShape(ArtPathBuilder path, FillStyle fill);

// A 100 x 100 art of the elements.
LayeredArt boxArt(std::vector<ArtElement> elements, MarkLiveness liveness = MarkLiveness::fixed);

}  // namespace vd::art
