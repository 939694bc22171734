/*
 * Decides for each layer pixel whether it is shown opaque or left transparent. The row function
 * rebuilds the seed, uses noiseColumn and noiseRow to pick a noise texel, and compares the pixel's
 * alpha with the threshold made from that texel. Different seed bits drive the steps: the low two
 * bytes shift the position, the high 16 bits scramble the value.
 */
#include "framework/canvas/programs/dissolve_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace dissolve {

float threshold(std::uint8_t red, std::uint8_t green, std::uint32_t seed) {
    // XOR with a fixed value only reorders the 65536 possible values, so their spread is kept. The
    // added half keeps the result strictly between 0 and 1: alpha 1 always passes and alpha 0
    // never does.
    const std::uint32_t value = ((std::uint32_t(red) << 8) | green) ^ ((seed >> 16) & 0xFFFFu);
    return (float(value) + 0.5f) / 65536.0f;
}

int noiseColumn(std::int64_t x, std::uint32_t seed, int side) {
    const std::int64_t shifted = x + std::int64_t(seed & 0xFFu);
    // The second remainder handles negative positions: with side 256, a shifted value of -3 gives
    // -3, then 253. side must be positive.
    return static_cast<int>(((shifted % side) + side) % side);
}

int noiseRow(std::int64_t y, std::uint32_t seed, int side) {
    const std::int64_t shifted = y + std::int64_t((seed >> 8) & 0xFFu);
    return static_cast<int>(((shifted % side) + side) % side);
}

}  // namespace dissolve

FragmentProgram dissolveProgram() {
    FragmentProgram program;
    program.assetName = kDissolveProgram;
    program.uniformCount = kDissolveUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        // The seed arrives in two halves because a float holds whole numbers exactly only up to
        // 2^24.
        const std::uint32_t seed = (std::uint32_t(std::lround(u[5])) << 16) | (std::uint32_t(std::lround(u[4])) & 0xFFFFu);
        const FragmentSampler& noise = args.samplers[0];
        const FragmentSampler& layer = args.samplers[1];
        for (int i = 0; i < count; ++i) {
            float* out = rgba + 4 * i;
            const int x = static_cast<int>(std::floor(xs[i])), y = static_cast<int>(std::floor(ys[i]));
            const std::array<float, 4> pixel = layer.texel(x, y);
            std::fill(out, out + 4, 0.0f);
            // The output is already cleared, so skipping leaves a transparent pixel. This test
            // must precede the noise lookup, which takes remainders by the noise size, and the
            // division by alpha below.
            if (noise.width <= 0 || noise.height <= 0 || pixel[3] <= 0) continue;
            const std::int64_t dx = std::int64_t(std::floor(u[2])) + x, dy = std::int64_t(std::floor(u[3])) + y;
            const std::uint8_t* texel = noise.bits + dissolve::noiseRow(dy, seed, noise.height) * noise.bytesPerLine +
                                        std::int64_t(dissolve::noiseColumn(dx, seed, noise.width)) * 4;
            if (pixel[3] <= dissolve::threshold(texel[0], texel[1], seed)) continue;
            for (int c = 0; c < 3; ++c) out[c] = std::clamp(pixel[c] / pixel[3], 0.0f, 1.0f);
            out[3] = 1;
        }
    };
    return program;
}

}  // namespace vd
