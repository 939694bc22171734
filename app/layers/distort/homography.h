// The projective transform that carries a layer's box onto its distort quad.
#pragma once

#include "layers/distort/distort_quad.h"

#include <QRectF>
#include <glm/mat4x4.hpp>

namespace vd {

// A 4 x 4 matrix (column-major, z left alone, the projective divisor in the w row) mapping
// `rect` onto `quad` laid over it; the identity for a box without width or height or a
// degenerate quad.
glm::dmat4 homographyRectToQuad(const QRectF& rect, const DistortQuad& quad);

}  // namespace vd
