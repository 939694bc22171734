#include "framework/canvas/programs/blur_gallery_lens_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace program_math;

namespace {

constexpr float kGoldenAngle = 2.39996323f;

struct Lens {
    bool tilt;
    float cx, cy, ax, ay, radiusU, radiusV, exponent, feather, maxBlur, distortion;
    bool symmetric;

    float across(float x, float y) const { return (x - cx) * -ay + (y - cy) * ax; }
    float radiusAt(float x, float y) const {
        const float dx = x - cx, dy = y - cy;
        if (tilt) return maxBlur * rampStep(radiusU, radiusU + radiusV, std::abs(across(x, y)));
        const float u = std::abs(dx * ax + dy * ay) / std::max(radiusU, 1e-3f);
        const float v = std::abs(across(x, y)) / std::max(radiusV, 1e-3f);
        const float r = std::pow(std::pow(u, exponent) + std::pow(v, exponent), 1 / exponent);
        return maxBlur * rampStep(feather, 1, r);
    }
};

// The pyramid read at a blur radius: the two levels around log2(radius) blended.
std::array<float, 4> pyramidAt(const FragmentArgs& args, float u, float v, float radius) {
    // Level k holds a blur of about 2^k pixels; below 2 pixels the input and level 1 blend.
    const float blended =
        radius < 2 ? std::max(radius, 0.0f) / 2 : std::min(std::log2(radius), float(kBlurGalleryLevels - 1));
    const int low = std::min(int(std::floor(blended)), kBlurGalleryLevels - 2);
    const float t = std::clamp(blended - float(low), 0.0f, 1.0f);
    const auto a = args.samplers[low].sample(u, v);
    const auto b = args.samplers[low + 1].sample(u, v);
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t};
}

}  // namespace

FragmentProgram blurGalleryLensProgram() {
    FragmentProgram program;
    program.assetName = kBlurGalleryLensProgram;
    program.uniformCount = kBlurGalleryLensUniformCount;
    program.samplerCount = kBlurGalleryLevels + 1;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const auto& u = args.uniforms;
        const float width = u[0], height = u[1], top = u[2];
        const Lens lens{u[5] > 0.5f, u[6],  u[7],  u[8],  u[9],  u[10], u[11],
                        u[12],       u[13], u[14], u[15], u[16] > 0.5f};
        const int taps = std::max(1, int(u[17]) / 4);
        const FragmentSampler& noise = args.samplers[kBlurGalleryLevels];
        for (int i = 0; i < count; ++i) {
            const float x = xs[i], y = ys[i] + top;
            const float radius = lens.radiusAt(x, y);
            float* out = rgba + 4 * i;
            if (radius < 0.25f) {
                const auto c = args.samplers[0].sample(x / width, y / height);
                std::copy(c.begin(), c.end(), out);
                continue;
            }
            const int nx = int(std::floor(x + u[3])), ny = int(std::floor(y + u[4]));
            const auto wrap = [](int v, int side) { return side > 0 ? ((v % side) + side) % side : 0; };
            const float turn = noise.width > 0 ? noise.texel(wrap(nx, noise.width), wrap(ny, noise.height))[0] * 6.2831853f : 0;
            const float stretch =
                lens.tilt && (lens.symmetric || lens.across(x, y) > 0) ? 1 + std::max(-0.9f, lens.distortion) : 1.0f;
            const float spread = radius / 2;
            std::array<float, 4> sum{0, 0, 0, 0};
            for (int k = 0; k < taps; ++k) {
                const float r = spread * std::sqrt((k + 0.5f) / taps), a = k * kGoldenAngle + turn;
                float ox = r * std::cos(a), oy = r * std::sin(a);
                if (stretch != 1.0f) {
                    // Stretch the offset's share across the band.
                    const float acrossShare = ox * -lens.ay + oy * lens.ax;
                    ox += -lens.ay * acrossShare * (stretch - 1);
                    oy += lens.ax * acrossShare * (stretch - 1);
                }
                const auto c = pyramidAt(args, (x + ox) / width, (y + oy) / height, spread);
                for (int ch = 0; ch < 4; ++ch) sum[ch] += c[ch];
            }
            for (int ch = 0; ch < 4; ++ch) out[ch] = sum[ch] / taps;
        }
    };
    return program;
}

}  // namespace vd
