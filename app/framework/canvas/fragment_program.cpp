/*
 * Reads image texels for pixel programs and keeps the registry that finds those programs by name.
 * Sampling turns normalised coordinates into texel positions, then takes one texel or blends 4 or
 * 16 of them, depending on the filter. One mutex guards the registry's map, so programs can be
 * added and looked up from different threads.
 */
#include "framework/canvas/fragment_program.h"

#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/kernels/simd.h"

#include <algorithm>
#include <cmath>

namespace vd {

std::array<float, 4> FragmentSampler::texel(int x, int y) const {
    // An empty image has no texel to clamp to, and std::clamp is undefined when its upper limit is
    // below the lower.
    if (width <= 0 || height <= 0) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const std::uint8_t* p = bits + y * bytesPerLine + std::int64_t(x) * 4;
    constexpr float k = 1.0f / 255.0f;
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

namespace {

// Catmull-Rom weights for the texels at offsets -1, 0, 1, 2 from a fraction t in [0, 1).
std::array<float, 4> catmullRom(float t) {
    const float t2 = t * t, t3 = t2 * t;
    // The weights add up to 1. At t = 0 they are 0, 1, 0, 0, which returns the texel itself; at t
    // = 0.5 they are -0.0625, 0.5625, 0.5625, -0.0625.
    return {0.5f * (-t3 + 2 * t2 - t), 0.5f * (3 * t3 - 5 * t2 + 2), 0.5f * (-3 * t3 + 4 * t2 + t), 0.5f * (t3 - t2)};
}

}  // namespace

std::array<float, 4> FragmentSampler::sample(float u, float v) const {
    // Texel centres lie at half positions, hence the shift: with width 4, u = 0.375 gives 1.0,
    // exactly texel 1 with no blending.
    const float fx = u * float(width) - 0.5f;
    const float fy = v * float(height) - 0.5f;
    // Has to precede the conversions to int, which are undefined for NaN and infinity.
    if (!std::isfinite(fx) || !std::isfinite(fy)) return {0, 0, 0, 0};
    if (filter == SamplerFilter::nearest)
        return texel(kernels::floorToIndex(u * float(width)), kernels::floorToIndex(v * float(height)));
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = kernels::floorToIndex(fx), y0 = kernels::floorToIndex(fy);
    std::array<float, 4> out{};
    if (filter == SamplerFilter::cubic) {
        const auto wx = catmullRom(tx), wy = catmullRom(ty);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const auto t = texel(x0 - 1 + i, y0 - 1 + j);
                const float w = wx[i] * wy[j];
                for (int c = 0; c < 4; ++c) out[c] += w * t[c];
            }
        // The negative lobes can overshoot: keep the result a valid premultiplied colour.
        out[3] = std::clamp(out[3], 0.0f, 1.0f);
        // Alpha is clamped first because it is the upper limit for the colours.
        for (int c = 0; c < 3; ++c) out[c] = std::clamp(out[c], 0.0f, out[3]);
        return out;
    }
    // This branch reads bits directly instead of through texel(), so it needs its own test for an
    // empty image.
    if (width <= 0 || height <= 0) return out;
    // The four texels' rows and columns, clamped into the image; each channel's lerps as four
    // lanes, in the same order and rounding as one channel at a time.
    const std::int64_t left = std::clamp(x0, 0, width - 1) * 4, right = std::clamp(x0 + 1, 0, width - 1) * 4;
    const std::uint8_t* upper = bits + std::clamp(y0, 0, height - 1) * bytesPerLine;
    const std::uint8_t* lower = bits + std::clamp(y0 + 1, 0, height - 1) * bytesPerLine;
    constexpr float k = 1.0f / 255.0f;
    const kernels::Float4 a = kernels::floatsOfBytes(upper + left) * k, b = kernels::floatsOfBytes(upper + right) * k;
    const kernels::Float4 c = kernels::floatsOfBytes(lower + left) * k, d = kernels::floatsOfBytes(lower + right) * k;
    // At the right edge, with x0 = 3 and width 4, both columns clamp to texel 3, so b - a is zero
    // and the edge colour stays as it is.
    const kernels::Float4 top = a + (b - a) * tx;
    const kernels::Float4 bottom = c + (d - c) * tx;
    const kernels::Float4 mixed = top + (bottom - top) * ty;
    return {mixed[0], mixed[1], mixed[2], mixed[3]};
}

FragmentProgramRegistry& FragmentProgramRegistry::shared() {
    // Constructed on first use; C++ guarantees this happens once even when threads race to it.
    static FragmentProgramRegistry registry;
    return registry;
}

void FragmentProgramRegistry::add(FragmentProgram program) {
    std::lock_guard lock(_mutex);
    // Copied out first, because the assignment below evaluates its right side first and so moves
    // program away before the key is used.
    std::string name = program.assetName;
    _programs[std::move(name)] = std::make_shared<const FragmentProgram>(std::move(program));
}

const FragmentProgram* FragmentProgramRegistry::find(std::string_view assetName) const {
    std::lock_guard lock(_mutex);
    const auto it = _programs.find(std::string(assetName));
    // The pointer outlives the lock because the map's shared_ptr owns the program; adding other
    // names may rehash the map but does not move it.
    return it == _programs.end() ? nullptr : it->second.get();
}

std::vector<std::string> FragmentProgramRegistry::assetNames() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> names;
    for (const auto& [name, program] : _programs) names.push_back(name);
    // The map's iteration order is unspecified, so sorting gives callers a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vd
