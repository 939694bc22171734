/*
 * Blends a layer over a backdrop one pixel at a time in plain scalar code. The row function
 * samples both pictures at the same normalised position and hands the two pixels to blendPixel.
 * That divides out alpha, weakens the layer's alpha by the blend-if weights, mixes the straight
 * colours by mode code and composites the result as premultiplied colour again. No state is kept
 * between pixels, so their order does not matter.
 */
#include "framework/canvas/programs/extended_blend_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace extended_blend {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// The backdrop test comes first, so white stays white even under s = 0; the second test keeps zero
// out of the division. For b = 0.8 and s = 0.5 the result is 1 - 0.2 / 0.5 = 0.6.
float colorBurn(float b, float s) {
    if (b >= 1) return 1;
    if (s <= 0) return 0;
    return 1 - std::min(1.0f, (1 - b) / s);
}

float colorDodge(float b, float s) {
    if (b <= 0) return 0;
    if (s >= 1) return 1;
    return std::min(1.0f, b / (1 - s));
}

// One channel of a separable mode: b the backdrop's, s the layer's, both unpremultiplied.
float separable(int code, float b, float s) {
    switch (code) {
        case linearBurn: return clamp01(b + s - 1);
        case linearDodge: return clamp01(b + s);
        case linearLight: return clamp01(b + 2 * s - 1);
        case vividLight:
            // A white layer gives white over any backdrop, black included.
            if (s >= 1) return 1;
            // The halves meet at s = 0.5, where a burn with 1 and a dodge with 0 both return b.
            return s <= 0.5f ? colorBurn(b, 2 * s) : colorDodge(b, 2 * s - 1);
        case pinLight: return s <= 0.5f ? std::min(b, 2 * s) : std::max(b, 2 * s - 1);
        case hardMix: return b + s >= 1 ? 1.0f : 0.0f;
        case subtract: return clamp01(b - s);
        case divide: return s <= 0 ? (b <= 0 ? 0.0f : 1.0f) : clamp01(b / s);
        // Any code without a case, -1 included, yields the layer's own colour, which blendPixel
        // then composites as ordinary source-over.
        default: return s;
    }
}

float luminance(const std::array<float, 3>& c) {
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

std::array<float, 3> unpremultiplied(const std::array<float, 4>& p) {
    if (p[3] <= 0) return {0, 0, 0};
    return {clamp01(p[0] / p[3]), clamp01(p[1] / p[3]), clamp01(p[2] / p[3])};
}

// The blended colour B(backdrop, layer); darker and lighter colour take a whole pixel.
std::array<float, 3> blended(int code, const std::array<float, 3>& b, const std::array<float, 3>& s) {
    // Both comparisons are strict, so equal luminance keeps the backdrop.
    if (code == darkerColor) return luminance(s) < luminance(b) ? s : b;
    if (code == lighterColor) return luminance(s) > luminance(b) ? s : b;
    return {separable(code, b[0], s[0]), separable(code, b[1], s[1]), separable(code, b[2], s[2])};
}

// How much of the layer passes a blend-if range at level v: ramps up over the low ends, down
// over the high ends.
float rangeWeight(const float* range, float v) {
    const float lowStart = range[0], lowEnd = range[1], highStart = range[2], highEnd = range[3];
    if (v < lowStart) return 0;
    // Here lowStart <= v < lowEnd, so the divisor is above zero. With low ends 0.2 and 0.4, v =
    // 0.3 weighs 0.5.
    if (v < lowEnd) return (v - lowStart) / (lowEnd - lowStart);
    if (v <= highStart) return 1;
    if (v <= highEnd) return highEnd > highStart ? (highEnd - v) / (highEnd - highStart) : 0;
    return 0;
}

float channelLevel(int channel, const std::array<float, 3>& c) {
    return channel == 0 ? luminance(c) : c[std::clamp(channel - 1, 0, 2)];
}

}  // namespace

std::array<float, 4> blendPixel(const float* u, const std::array<float, 4>& backdrop, const std::array<float, 4>& layer) {
    // Codes travel as floats; rounding keeps a value just under 3 from being cut to 2.
    const int code = static_cast<int>(std::lround(u[2]));
    const int channel = static_cast<int>(std::lround(u[3]));
    const std::array<float, 3> cb = unpremultiplied(backdrop);
    const std::array<float, 3> cs = unpremultiplied(layer);
    float as = layer[3];
    // Each range is tested against its own picture's straight colour, and the product means both
    // must let the layer through. Scaling the alpha here, before compositing, fades the colour and
    // the coverage together.
    if (channel >= 0) as *= rangeWeight(u + 4, channelLevel(channel, cs)) * rangeWeight(u + 8, channelLevel(channel, cb));
    const float ab = backdrop[3];
    const std::array<float, 3> mix = blended(code, cb, cs);
    std::array<float, 4> out{};
    out[3] = as + ab * (1 - as);
    for (int c = 0; c < 3; ++c) {
        // The terms are layer alone, backdrop alone and their overlap; only the overlap takes the
        // mode's colour. Over an opaque backdrop with as = 0.5 this is half cb, half mix.
        const float value = (1 - ab) * as * cs[c] + (1 - as) * ab * cb[c] + as * ab * mix[c];
        // A channel that is switched off keeps what lies below.
        out[c] = u[12 + c] >= 0.5f ? value : backdrop[c];
        // Premultiplied colour must not exceed its alpha.
        out[c] = std::clamp(out[c], 0.0f, out[3]);
    }
    return out;
}

}  // namespace extended_blend

FragmentProgram extendedBlendProgram() {
    FragmentProgram program;
    program.assetName = kExtendedBlendProgram;
    program.uniformCount = kExtendedBlendUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        // The floor of 1 keeps the divisions below finite for a zero size.
        const float width = std::max(1.0f, u[0]), height = std::max(1.0f, u[1]);
        const FragmentSampler& backdrop = args.samplers[0];
        const FragmentSampler& layer = args.samplers[1];
        for (int i = 0; i < count; ++i) {
            const float s = xs[i] / width, t = ys[i] / height;
            const std::array<float, 4> out = extended_blend::blendPixel(u, backdrop.sample(s, t), layer.sample(s, t));
            std::copy(out.begin(), out.end(), rgba + 4 * i);
        }
    };
    return program;
}

}  // namespace vd
