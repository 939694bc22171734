// The adjustments program with fuzzed uniforms (any floats, NaN and infinities included), a
// fuzzed LUT picture of any size and a fuzzed source: every pixel it writes is finite,
// premultiplied and within 0..1.
#include "framework/canvas/fragment_program.h"
#include "engine/adjustment/adjustment_uniforms.h"
#include "engine/adjustment/image_adjustments_program.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Shades an 8 x 8 grid row by row and traps at the first pixel out of bounds. The front of the
// input becomes the uniforms, the next two bytes choose the LUT's size, and all three pictures are
// filled from the same input at different offsets. A picture owns its bytes while its samplers are
// built on a raw pointer to them, so the pictures must stay alive until the last row is shaded.
struct Picture {
    int width;
    int height;
    std::vector<uint8_t> bytes;

    vd::FragmentSampler sampler(vd::SamplerFilter filter) const {
        return {bytes.data(), width, height, width * 4, filter};
    }
};

// A premultiplied picture whose bytes repeat the input from offset.
Picture pictureFrom(const uint8_t* data, size_t size, size_t offset, int width, int height) {
    Picture picture{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    // Wraps round at the end of the input: with size 10 and offset 8, the bytes taken are 8, 9, 0,
    // 1 and so on.
    for (size_t i = 0; i < picture.bytes.size(); ++i) picture.bytes[i] = size ? data[(offset + i) % size] : 0;
    // Lowers each colour to its alpha, as premultiplied pixels require: 200, 50, 90 with alpha 100
    // becomes 100, 50, 90.
    for (size_t p = 0; p < picture.bytes.size(); p += 4)
        for (int c = 0; c < 3; ++c) picture.bytes[p + c] = std::min(picture.bytes[p + c], picture.bytes[p + 3]);
    return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kUniformBytes = vd::kAdjustmentUniformCount * sizeof(float);
    // The two extra bytes are the LUT's width and height, read below.
    if (size < kUniformBytes + 2) return 0;
    std::vector<float> uniforms(vd::kAdjustmentUniformCount);
    std::memcpy(uniforms.data(), data, kUniformBytes);
    // The first two uniforms are fixed to the side of the grid and of the source; the rest stay as
    // fuzzed.
    uniforms[0] = 8;
    uniforms[1] = 8;
    // Each side falls in 1 to 80, never zero: byte 79 gives 80 and byte 80 gives 1 again.
    const int lutWidth = 1 + data[kUniformBytes] % 80, lutHeight = 1 + data[kUniformBytes + 1] % 80;
    const Picture source = pictureFrom(data, size, kUniformBytes + 2, 8, 8);
    const Picture lut = pictureFrom(data, size, kUniformBytes, lutWidth, lutHeight);
    const Picture noise = pictureFrom(data, size, 7, 16, 16);
    const std::array<vd::FragmentSampler, 4> samplers{
        source.sampler(vd::SamplerFilter::linear), noise.sampler(vd::SamplerFilter::nearest),
        lut.sampler(vd::SamplerFilter::nearest), lut.sampler(vd::SamplerFilter::nearest)};
    const vd::FragmentProgram program = vd::imageAdjustmentsProgram();
    const vd::FragmentArgs args{uniforms, samplers};
    std::array<float, 8> xs{}, ys{};
    std::array<float, 32> rgba{};
    for (int y = 0; y < 8; ++y) {
        // Samples at pixel centres, 0.5 to 7.5.
        for (int x = 0; x < 8; ++x) xs[x] = x + 0.5f, ys[x] = y + 0.5f;
        program.shadeRow(args, xs.data(), ys.data(), 8, rgba.data());
        for (int i = 0; i < 8; ++i) {
            const float a = rgba[4 * i + 3];
            // Written as a negated range because every comparison with NaN is false, so NaN traps
            // too.
            if (!(a >= 0 && a <= 1)) __builtin_trap();
            // Colour may pass alpha by 1e-6 to allow for float rounding.
            for (int c = 0; c < 3; ++c)
                if (!(rgba[4 * i + c] >= 0 && rgba[4 * i + c] <= a + 1e-6f)) __builtin_trap();
        }
    }
    return 0;
}
