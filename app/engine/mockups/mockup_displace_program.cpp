/*
 * Fills in a program record whose shadeRow callback shades count pixels at a time from lists of x
 * and y. Each pixel starts with a zero offset, gets one from the map if it lies in the rectangle,
 * and then samples the source at the shifted place. Both samplers are addressed in fractions of
 * their picture, so positions are divided by a width and a height first.
 */
#include "engine/mockups/mockup_displace_program.h"

#include "framework/canvas/fragment_program.h"

#include <cmath>

namespace vd {

FragmentProgram mockupDisplaceProgram() {
    FragmentProgram program;
    program.assetName = kMockupDisplaceProgram;
    program.uniformCount = 9;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        // These positions must match the order in which render lists the values.
        const float width = u[0], height = u[1], left = u[2], top = u[3], w = u[4], h = u[5], strength = u[8];
        const FragmentSampler& source = args.samplers[0];
        const FragmentSampler& map = args.samplers[1];
        for (int i = 0; i < count; ++i) {
            const float x = xs[i], y = ys[i];
            float dx = 0, dy = 0;
            // An empty rectangle passes no pixel, so the divisions by w and h below never see
            // zero.
            if (x >= left && x < left + w && y >= top && y < top + h) {
                const auto m = map.sample((x - left) / w, (y - top) / h);
                // The map's own colour, unpremultiplied; a transparent texel moves nothing.
                if (m[3] > 0) {
                    // With strength 20, a red of 0.75 gives (0.75 - 0.5) * 2 * 20 = 10 pixels to
                    // the right, and a red of 0 gives -20.
                    dx = (m[0] / m[3] - 0.5f) * 2 * strength;
                    dy = (m[1] / m[3] - 0.5f) * 2 * strength;
                }
            }
            const auto texel = source.sample((x + dx) / width, (y + dy) / height);
            for (int c = 0; c < 4; ++c) rgba[4 * i + c] = texel[c];
        }
    };
    return program;
}

}  // namespace vd
