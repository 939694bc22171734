// Diffuse: every pixel becomes a copy of a neighbour picked by a hash of its place on the layer,
// or, by mode, of a darker, lighter or similar one.
#pragma once

#include "engine/filters/stylize/band_filter.h"

#include <cstdint>

namespace vd {

enum class DiffuseMode { normal, darkenOnly, lightenOnly, anisotropic };

// origin: the layer's content origin in whole image pixels.
BandFilter diffuseBands(DiffuseMode mode, int originX, int originY, std::int64_t seed);
Task<QImage> diffuse(QImage image, DiffuseMode mode, int originX, int originY, const FilterRunContext& context,
                     std::int64_t seed);

}  // namespace vd
