/*
 * Sharpens a row by comparing the input with its blurred copy at the same pixel, in straight
 * colour, and premultiplies again on output. The blur must already be in the second sampler:
 * shadeRow only reads it, and leaves the arithmetic to sharpen, which works on one channel at a
 * time.
 */
#include "framework/canvas/programs/unsharp_mask_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace unsharp {

// Input 0.6 over a blur of 0.5, with amount 1, threshold 0.05 and no knee, gives 0.7.
float sharpen(float input, float blurred, float amount, float threshold, float knee) {
    const float difference = input - blurred;
    const float magnitude = std::abs(difference);
    const float weight = knee > 0 ? smoothstep(threshold, threshold + knee, magnitude) : (magnitude > threshold ? 1.0f : 0.0f);
    return std::clamp(input + amount * difference * weight, 0.0f, 1.0f);
}

}  // namespace unsharp

FragmentProgram unsharpMaskProgram() {
    FragmentProgram program;
    program.assetName = kUnsharpMaskProgram;
    program.uniformCount = kUnsharpMaskUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float amount = args.uniforms[2], threshold = args.uniforms[3], knee = args.uniforms[4];
        for (int i = 0; i < count; ++i) {
            // Positions are pixel centres, so 3.5 reads texel 3.
            const int x = int(std::floor(xs[i])), y = int(std::floor(ys[i]));
            const Rgba input = straight(args.samplers[0].texel(x, y));
            const Rgba blurred = straight(args.samplers[1].texel(x, y));
            float out[3];
            for (int c = 0; c < 3; ++c) out[c] = unsharp::sharpen(input[c], blurred[c], amount, threshold, knee);
            storePremultiplied(rgba + 4 * i, out[0], out[1], out[2], input[3]);
        }
    };
    return program;
}

}  // namespace vd
