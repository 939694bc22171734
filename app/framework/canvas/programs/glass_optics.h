// Simple optics the glass programs share: the backdrop seen through a body whose alpha is its
// thickness, bent along the alpha gradient, split by wavelength, frosted by a noise picture and
// lit along its rim.
#pragma once

namespace vd {

struct FragmentSampler;

struct GlassSetup {
    float originX = 0, originY = 0;  // the glass rectangle's top-left corner, canvas pixels
    float width = 1, height = 1;
    float backdropU = 0, backdropV = 0;          // backdrop coordinate at the corner
    float backdropStepU = 0, backdropStepV = 0;  // per canvas pixel
    float refraction = 0;                        // 0..3
    float reach = 8;                             // how far in pixels the alpha slope is measured
    float edgeHighlight = 0;                     // 0..1
    float dispersion = 0;                        // 0..1
    float frostPx = 0;                           // frost radius, 0: clear glass
    float frostGrainPx = 8;
    float surfaceExponent = 1;  // bends the slope: higher keeps the middle flat
};

// Shades the canvas pixel centre (x, y) into out (premultiplied RGBA): transparent outside the
// body.
void shadeGlass(const GlassSetup& setup, const FragmentSampler& backdrop, const FragmentSampler& body,
                const FragmentSampler& noise, float x, float y, float* out);

}  // namespace vd
