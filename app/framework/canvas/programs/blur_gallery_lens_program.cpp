#include "framework/canvas/programs/blur_gallery_lens_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/texel_reads.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

// The two pyramid levels around a blur radius and the blend between them: level k holds a blur
// of about 2^k pixels; below 2 pixels the input and level 1 blend.
struct LevelBlend {
    int low;
    float t;
};

VD_INLINE LevelBlend levelsAt(float radius) {
    const float blended =
        radius < 2 ? std::max(radius, 0.0f) / 2 : std::min(std::log2(radius), float(kBlurGalleryLevels - 1));
    const int low = std::min(int(std::floor(blended)), kBlurGalleryLevels - 2);
    return {low, std::clamp(blended - float(low), 0.0f, 1.0f)};
}

// The spiral's taps before a pixel's turn, the same for every pixel of a span: each tap's share
// of the spread and its angle's cosine and sine. A pixel's turn then rotates them all with one
// cosine and sine of its own, in place of a pair for every tap. 64 taps, the high quality's, at
// most.
constexpr int kMaxLensTaps = 16;

struct LensSpiral {
    int taps = 0;
    float share[kMaxLensTaps], cosine[kMaxLensTaps], sine[kMaxLensTaps];

    explicit LensSpiral(int count) : taps(std::clamp(count, 1, kMaxLensTaps)) {
        for (int k = 0; k < taps; ++k) {
            share[k] = std::sqrt((float(k) + 0.5f) / float(taps));
            cosine[k] = std::cos(float(k) * kGoldenAngle);
            sine[k] = std::sin(float(k) * kGoldenAngle);
        }
    }
};

VD_INLINE float turnAt(const FragmentArgs& args, float x, float y) {
    const FragmentSampler& noise = args.samplers[kBlurGalleryLevels];
    if (noise.width <= 0 || noise.height <= 0) return 0;
    const auto wrap = [](int v, int side) { return ((v % side) + side) % side; };
    const int nx = int(std::floor(x + args.uniforms[3])), ny = int(std::floor(y + args.uniforms[4]));
    return noise.texel(wrap(nx, noise.width), wrap(ny, noise.height))[0] * 6.2831853f;
}

// Sum of the spiral's taps around (x, y), in levels, four taps at a time on vector lanes through
// the texel reads, each the blend of the two levels at the spread.
VD_INLINE Float4 spiralSum(const FragmentArgs& args, const Lens& lens, const LensSpiral& spiral, float x, float y,
                           float spread, float turn, float stretch) {
    const float width = args.uniforms[0], height = args.uniforms[1];
    const LevelBlend blend = levelsAt(spread);
    const FragmentSampler& low = args.samplers[blend.low];
    const FragmentSampler& high = args.samplers[blend.low + 1];
    const float lowX = float(low.width) / width, lowY = float(low.height) / height;
    const float highX = float(high.width) / width, highY = float(high.height) / height;
    const float turnCos = std::cos(turn), turnSin = std::sin(turn);
    // Where tap k reads, in picture pixels.
    const auto tapAt = [&](int k) {
        const float r = spread * spiral.share[k];
        float ox = r * (spiral.cosine[k] * turnCos - spiral.sine[k] * turnSin);
        float oy = r * (spiral.sine[k] * turnCos + spiral.cosine[k] * turnSin);
        if (stretch != 1.0f) {
            // Stretch the offset's share across the band.
            const float acrossShare = ox * -lens.ay + oy * lens.ax;
            ox += -lens.ay * acrossShare * (stretch - 1);
            oy += lens.ax * acrossShare * (stretch - 1);
        }
        return std::pair{x + ox, y + oy};
    };
    Float4 sum{0, 0, 0, 0};
    int k = 0;
    for (; k + 4 <= spiral.taps; k += 4) {
        Float4 px, py;
        for (int j = 0; j < 4; ++j) {
            const auto [tapX, tapY] = tapAt(k + j);
            px[j] = tapX;
            py[j] = tapY;
        }
        Float4 a[4], b[4];
        linearTexelLevels<4>(low, px * lowX, py * lowY, a);
        linearTexelLevels<4>(high, px * highX, py * highY, b);
        for (int j = 0; j < 4; ++j) sum += a[j] + (b[j] - a[j]) * blend.t;
    }
    for (; k < spiral.taps; ++k) {
        const auto [px, py] = tapAt(k);
        const Float4 a = linearTexelLevels(low, px * lowX, py * lowY);
        sum += a + (linearTexelLevels(high, px * highX, py * highY) - a) * blend.t;
    }
    return sum;
}

VD_INLINE void shadeLensSpan(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    const auto& u = args.uniforms;
    const float width = u[0], height = u[1], top = u[2];
    const Lens lens{u[5] > 0.5f, u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15], u[16] > 0.5f};
    const LensSpiral spiral(int(u[17]) / 4);
    const FragmentSampler& input = args.samplers[0];
    const float inputX = float(input.width) / width, inputY = float(input.height) / height;
    for (int i = 0; i < count; ++i) {
        const float x = xs[i], y = ys[i] + top;
        const float radius = lens.radiusAt(x, y);
        float* out = rgba + 4 * i;
        Float4 colour;
        if (radius < 0.25f) {
            colour = linearTexel(input, x * inputX, y * inputY);
        } else {
            const float stretch =
                lens.tilt && (lens.symmetric || lens.across(x, y) > 0) ? 1 + std::max(-0.9f, lens.distortion) : 1.0f;
            colour = spiralSum(args, lens, spiral, x, y, radius / 2, turnAt(args, x, y), stretch) *
                     (1.0f / (255.0f * float(spiral.taps)));
        }
        for (int ch = 0; ch < 4; ++ch) out[ch] = colour[ch];
    }
}

// The same loops built twice, for any x86-64 and for AVX2, with the same results on both.
void shadeLensPortable(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeLensSpan(args, xs, ys, count, rgba);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2_EXACT void shadeLensAvx2(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeLensSpan(args, xs, ys, count, rgba);
}
#endif

}  // namespace

FragmentProgram blurGalleryLensProgram() {
    FragmentProgram program;
    program.assetName = kBlurGalleryLensProgram;
    program.uniformCount = kBlurGalleryLensUniformCount;
    program.samplerCount = kBlurGalleryLevels + 1;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) {
        program.shadeRow = shadeLensAvx2;
        return program;
    }
#endif
    program.shadeRow = shadeLensPortable;
    return program;
}

}  // namespace vd
