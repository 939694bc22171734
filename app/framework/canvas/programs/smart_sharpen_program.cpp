/*
 * Adds the difference between the picture and its blurred copy back to each straight channel.
 * toneFactor gives one strength for the whole pixel, while the noise gate is worked out per
 * channel.
 */
#include "framework/canvas/programs/smart_sharpen_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace {

float lumaOf(const Rgba& premultiplied) {
    const Rgba c = straight(premultiplied);
    return luminance(c[0], c[1], c[2]);
}

// How much of the sharpening the tones let through at this pixel.
float toneFactor(const FragmentArgs& args, int x, int y) {
    const auto& u = args.uniforms;
    float factor = 1;
    if (u[4] > 0 && u[5] > 0) {
        const float shadow = 1 - smoothstep(0, u[5], lumaOf(args.samplers[2].texel(x, y)));
        // With a fade of 0.6, a width of 0.5 and a mask luminance of 0.25, shadow is 0.5 and the
        // factor 0.7. The highlight brake multiplies onto this, so both can act on one pixel.
        factor *= 1 - u[4] * shadow;
    }
    if (u[6] > 0 && u[7] > 0) {
        const float highlight = smoothstep(1 - u[7], 1, lumaOf(args.samplers[3].texel(x, y)));
        factor *= 1 - u[6] * highlight;
    }
    return factor;
}

}  // namespace

FragmentProgram smartSharpenProgram() {
    FragmentProgram program;
    program.assetName = kSmartSharpenProgram;
    program.uniformCount = kSmartSharpenUniformCount;
    program.samplerCount = 4;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float amount = args.uniforms[2], noise = args.uniforms[3];
        for (int i = 0; i < count; ++i) {
            const int x = int(std::floor(xs[i])), y = int(std::floor(ys[i]));
            const Rgba source = straight(args.samplers[0].texel(x, y));
            const Rgba blurred = straight(args.samplers[1].texel(x, y));
            const float strength = amount * toneFactor(args, x, y);
            float out[3];
            for (int c = 0; c < 3; ++c) {
                const float detail = source[c] - blurred[c];
                // With noise at 0.04, a difference of 0.03 is dropped, 0.06 passes by half and
                // 0.08 passes whole.
                const float pass = noise > 0 ? smoothstep(noise, 2 * noise, std::abs(detail)) : 1.0f;
                out[c] = source[c] + strength * detail * pass;
            }
            // Overshoot past 0 or 1 is clamped here, before the source's alpha is multiplied in.
            storePremultiplied(rgba + 4 * i, out[0], out[1], out[2], source[3]);
        }
    };
    return program;
}

}  // namespace vd
