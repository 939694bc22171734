/*
 * Averages samples of an image taken along a motion path, one row of pixels per call. For each
 * pixel, Motion turns a parameter t into a position in pixels, which is divided by the width and
 * height before the image is sampled. The sums run over all four channels alike.
 */
#include "framework/canvas/programs/blur_directional_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace {

// At t = 0 each kind leaves the pixel where it is. For a translation t multiplies the direction,
// for a spin it is an angle in radians, and for any other kind it is the logarithm of the scale: t
// = 0.693 about doubles the distance from the centre.
struct Motion {
    int kind;
    float cx, cy, dx, dy;

    // Where the pixel centre (x, y) samples at motion parameter t, in pixels.
    void at(float x, float y, float t, float& sx, float& sy) const {
        if (kind == 0) {
            sx = x + t * dx;
            sy = y + t * dy;
        } else if (kind == 1) {
            const float c = std::cos(t), s = std::sin(t);
            sx = cx + (x - cx) * c - (y - cy) * s;
            sy = cy + (x - cx) * s + (y - cy) * c;
        } else {
            const float k = std::exp(t);
            sx = cx + (x - cx) * k;
            sy = cy + (y - cy) * k;
        }
    }
};

void accumulate(Rgba& sum, const Rgba& sample) {
    for (int c = 0; c < 4; ++c) sum[c] += sample[c];
}

}  // namespace

FragmentProgram blurDirectionalProgram() {
    FragmentProgram program;
    program.assetName = kBlurDirectionalProgram;
    program.uniformCount = kBlurDirectionalUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const auto& u = args.uniforms;
        const float width = u[0], height = u[1];
        const Motion motion{int(u[2]), u[3], u[4], u[5], u[6]};
        const float a = u[7], b = u[8];
        const bool jitter = u[9] > 0.5f;
        const FragmentSampler& image = args.samplers[0];
        const FragmentSampler& noise = args.samplers[1];
        for (int i = 0; i < count; ++i) {
            Rgba sum{0, 0, 0, 0};
            float sx = 0, sy = 0;
            if (jitter) {
                const int nx = int(std::floor(xs[i])), ny = int(std::floor(ys[i]));
                // The noise tile repeats across the picture. Without a noise texture each tap sits
                // in the middle of its eighth, and the modulo by zero is avoided.
                const float offset = noise.width > 0 ? noise.texel(nx % noise.width, ny % noise.height)[0] : 0.5f;
                for (int k = 0; k < kBlurDirectionalJitterTaps; ++k) {
                    // With a = 1, b = 0 and an offset of 0.5 the taps fall at 0.0625, 0.1875 and
                    // so on up to 0.9375. One offset serves all the taps of a pixel, so their
                    // spacing stays even.
                    const float t = b + (a - b) * (float(k) + offset) / kBlurDirectionalJitterTaps;
                    motion.at(xs[i], ys[i], t, sx, sy);
                    accumulate(sum, image.sample(sx / width, sy / height));
                }
                for (float& c : sum) c /= kBlurDirectionalJitterTaps;
            } else {
                motion.at(xs[i], ys[i], a, sx, sy);
                accumulate(sum, image.sample(sx / width, sy / height));
                motion.at(xs[i], ys[i], b, sx, sy);
                accumulate(sum, image.sample(sx / width, sy / height));
                for (float& c : sum) c *= 0.5f;
            }
            for (int c = 0; c < 4; ++c) rgba[4 * i + c] = sum[c];
        }
    };
    return program;
}

}  // namespace vd
