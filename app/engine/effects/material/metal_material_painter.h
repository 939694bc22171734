// The metal finish: a gradient along the light from a darkened to a lightened base colour with a
// flat band in the middle, a soft specular bloom of the body toward the light, and a brushed sheen
// across the light when the metal is anisotropic.
#pragma once

#include "engine/effects/material/material_body.h"

#include <cstdint>

namespace vd {

class Canvas;
struct MetalMaterial;

// The figures the metal's roughness decides.
struct MetalFinish {
    double bandStart = 0.5;  // the flat band's stops along the light axis
    double bandEnd = 0.5;
    double bloomAlpha = 0;
    double bloomSigma = 0;  // raster pixels
    double sheenAlpha = 0;  // 0: no sheen
};

MetalFinish metalFinishFor(const MetalMaterial& metal, double rasterScale);

// The colour moved toward opaque white by amount (0..1), or toward opaque black by -amount.
std::uint32_t shadeColor(std::uint32_t argb, double amount);

void paintMetal(Canvas& canvas, const MetalMaterial& metal, const MaterialBody& body, double rasterScale);

}  // namespace vd
