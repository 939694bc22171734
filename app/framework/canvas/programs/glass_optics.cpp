/*
 * Shades one pixel of glass by reading the body's alpha as thickness. Differences of that alpha
 * give a slope, which becomes an offset into the backdrop; noise jitters the offset, and each
 * colour channel is then read at its own distance along it. The slope's length also sets the rim
 * light.
 */
#include "framework/canvas/programs/glass_optics.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/program_math.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace program_math;

namespace {

float bodyAlpha(const GlassSetup& s, const FragmentSampler& body, float qx, float qy) {
    return body.sample(qx / s.width, qy / s.height)[3];
}

}  // namespace

void shadeGlass(const GlassSetup& s, const FragmentSampler& backdrop, const FragmentSampler& body,
                const FragmentSampler& noise, float x, float y, float* out) {
    const float qx = x - s.originX, qy = y - s.originY;
    const float alpha = bodyAlpha(s, body, qx, qy);
    std::fill(out, out + 4, 0.0f);
    // The output is already cleared, so a pixel outside the body stays transparent.
    if (alpha <= 0) return;
    const float step = std::max(1.0f, s.reach);
    // The slope of the thickness points inwards; light bends towards the thicker middle.
    float gx = (bodyAlpha(s, body, qx + step, qy) - bodyAlpha(s, body, qx - step, qy)) * 0.5f;
    float gy = (bodyAlpha(s, body, qx, qy + step) - bodyAlpha(s, body, qx, qy - step)) * 0.5f;
    // Thin glass bends more than thick: alpha 0.75 with exponent 2 gives 0.25^0.5 = 0.5, while
    // alpha 1 gives 0.
    const float bend = std::pow(std::clamp(1.0f - alpha, 0.0f, 1.0f), 1.0f / std::max(0.25f, s.surfaceExponent));
    const float shift = s.refraction * step * (0.5f + bend);
    float dx = -gx * shift, dy = -gy * shift;
    if (s.frostPx > 0 && noise.width > 0 && noise.height > 0) {
        const float grain = std::max(1.0f, s.frostGrainPx);
        const Rgba n = noise.sample(qx / (grain * noise.width), qy / (grain * noise.height));
        dx += (n[0] - 0.5f) * 2 * s.frostPx;
        dy += (n[1] - 0.5f) * 2 * s.frostPx;
    }
    float colour[3];
    for (int c = 0; c < 3; ++c) {
        // Green keeps the plain offset; at dispersion 1, red takes 0.5 of it and blue 1.5.
        const float spread = 1.0f + (float(c) - 1.0f) * 0.5f * s.dispersion;
        const Rgba seen = straight(
            backdrop.sample(s.backdropU + (qx + dx * spread) * s.backdropStepU, s.backdropV + (qy + dy * spread) * s.backdropStepV));
        colour[c] = seen[c];
    }
    // The rim reaches full strength at a slope length of 0.5.
    const float rim = std::min(1.0f, std::sqrt(gx * gx + gy * gy) * 2.0f) * s.edgeHighlight;
    storePremultiplied(out, colour[0] + rim, colour[1] + rim, colour[2] + rim, alpha);
}

}  // namespace vd
