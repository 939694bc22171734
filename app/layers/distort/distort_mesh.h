// The grid that draws a non-convex distort quad, and the area a quad covers.
#pragma once

#include "layers/distort/distort_quad.h"

#include <QRectF>

#include <vector>

namespace vd {

inline constexpr int kDistortGridSide = 17;

// x, y of a 17 x 17 grid spread bilinearly over the quad laid on `rect`, row by row: 578 floats.
std::vector<float> bilinearQuadPositions(const QRectF& rect, const DistortQuad& quad);

// `rect` grown to include the quad's corners laid over it; `rect` itself for an identity quad
// or one whose corners stay inside.
QRectF quadEnvelope(const QRectF& rect, const DistortQuad& quad);

}  // namespace vd
