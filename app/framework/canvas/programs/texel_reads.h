// Vector lanes for the programs that read dozens of texels a pixel: a sampler's bilinear and
// nearest reads at texel coordinates (pixel centres at + 0.5), edges clamped, as
// FragmentSampler::sample answers them (to 1/16384 of a level) but without its normalised
// coordinates and per-texel conversions; and square roots lane by lane.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vd::program_math {

using kernels::Float4;
typedef std::int32_t Int4 __attribute__((vector_size(16)));

// v clamped to low..high; not a number gives low. Written with the min and max instructions: a
// branch here would be taken at random.
VD_INLINE float clampedCoordinate(float v, float low, float high) {
#ifdef __SSE2__
    return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_set_ss(low)), _mm_set_ss(high)));
#else
    return std::isnan(v) ? low : std::clamp(v, low, high);
#endif
}

// floor(v) for v well inside int range, without a call into the maths library.
VD_INLINE int floorOf(float v) {
    const int truncated = int(v);
    return truncated - int(float(truncated) > v);
}

VD_INLINE const std::uint8_t* texelRow(const FragmentSampler& sampler, int y) {
    return sampler.bits + std::int64_t(std::clamp(y, 0, sampler.height - 1)) * sampler.bytesPerLine;
}

// Bilinear weights in 14-bit fixed point: the vertical mix runs on 16-bit lanes, two texels of
// four channels in one multiply-add each, at 1/16384 of a level's precision.
constexpr int kWeightBits = 14;
constexpr float kWeightOne = float(1 << kWeightBits);

// The vertical weights of a fraction ty: the lower row's in the high half, the upper row's in the
// low one.
VD_INLINE std::int32_t rowWeights(float ty) {
    const int lower = int(ty * kWeightOne + 0.5f), upper = (1 << kWeightBits) - lower;
    return std::int32_t(std::uint32_t(upper) | std::uint32_t(lower) << 16);
}

// The four texels' levels mixed: top and bottom hold the left and right texel side by side.
VD_INLINE Float4 mixTexels(std::uint64_t top, std::uint64_t bottom, float tx, std::int32_t weights) {
#ifdef __SSE2__
    const __m128i both = _mm_set1_epi32(weights);
    const __m128i zero = _mm_setzero_si128();
    const __m128i rows =
        _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(top)), _mm_cvtsi64_si128(std::int64_t(bottom)));
    const Float4 left = Float4(_mm_cvtepi32_ps(_mm_madd_epi16(_mm_unpacklo_epi8(rows, zero), both)));
    const Float4 right = Float4(_mm_cvtepi32_ps(_mm_madd_epi16(_mm_unpackhi_epi8(rows, zero), both)));
    return (left + (right - left) * tx) * (1 / kWeightOne);
#else
    const float ty = float(std::uint32_t(weights) >> 16) / kWeightOne;
    const auto levels = [](std::uint64_t pair, int texel) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, &pair, sizeof bytes);
        return Float4{float(bytes[4 * texel]), float(bytes[4 * texel + 1]), float(bytes[4 * texel + 2]),
                      float(bytes[4 * texel + 3])};
    };
    const Float4 left = levels(top, 0) + (levels(bottom, 0) - levels(top, 0)) * ty;
    const Float4 right = levels(top, 1) + (levels(bottom, 1) - levels(top, 1)) * ty;
    return left + (right - left) * tx;
#endif
}

// Row y0's and the next row's texels x0 and x0 + 1, all inside the sampler.
VD_INLINE void insidePairs(const FragmentSampler& sampler, int x0, int y0, std::uint64_t& top, std::uint64_t& bottom) {
    const std::uint8_t* upper = sampler.bits + std::int64_t(y0) * sampler.bytesPerLine + std::int64_t(x0) * 4;
    std::memcpy(&top, upper, sizeof top);
    std::memcpy(&bottom, upper + sampler.bytesPerLine, sizeof bottom);
}

VD_INLINE std::uint64_t texelPair(const std::uint8_t* left, const std::uint8_t* right) {
    std::uint32_t a, b;
    std::memcpy(&a, left, sizeof a);
    std::memcpy(&b, right, sizeof b);
    return std::uint64_t(a) | std::uint64_t(b) << 32;
}

// Premultiplied RGBA in levels (0..255), bilinear between the four texels around (x, y), edges
// clamped. The sampler must hold at least one texel.
VD_INLINE Float4 linearTexelLevels(const FragmentSampler& sampler, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    if (fx >= 0 && fy >= 0 && fx < float(sampler.width - 1) && fy < float(sampler.height - 1)) {
        // All four texels inside: each row's two in one read.
        const int x0 = int(fx), y0 = int(fy);
        std::uint64_t top, bottom;
        insidePairs(sampler, x0, y0, top, bottom);
        return mixTexels(top, bottom, fx - float(x0), rowWeights(fy - float(y0)));
    }
    // Past the first or last texel centre every read is that texel's: nothing beyond -1 or the
    // size changes the answer.
    const float cx = clampedCoordinate(fx, -1, float(sampler.width));
    const float cy = clampedCoordinate(fy, -1, float(sampler.height));
    const int x0 = floorOf(cx), y0 = floorOf(cy);
    const std::int64_t a = std::int64_t(std::clamp(x0, 0, sampler.width - 1)) * 4;
    const std::int64_t b = std::int64_t(std::clamp(x0 + 1, 0, sampler.width - 1)) * 4;
    const std::uint8_t* upper = texelRow(sampler, y0);
    const std::uint8_t* lower = texelRow(sampler, y0 + 1);
    return mixTexels(texelPair(upper + a, upper + b), texelPair(lower + a, lower + b), cx - float(x0),
                     rowWeights(cy - float(y0)));
}

// Whether the first Count lanes of a comparison's mask are all set.
template <int Count>
VD_INLINE bool allLanes(Int4 mask) {
    constexpr int kLanes = (1 << Count) - 1;
#ifdef __SSE2__
    return (_mm_movemask_ps(__m128(mask)) & kLanes) == kLanes;
#else
    bool all = true;
    for (int k = 0; k < Count; ++k) all = all && mask[k] != 0;
    return all;
#endif
}

// Count reads side by side, read k at (x[k], y[k]) into out[k]: the coordinates' maths runs once on
// vector lanes while every read lies inside, as they nearly all do.
template <int Count>
VD_INLINE void linearTexelLevels(const FragmentSampler& sampler, Float4 x, Float4 y, Float4* out) {
    const Float4 fx = x - 0.5f, fy = y - 0.5f;
    const Int4 inside = (fx >= 0) & (fy >= 0) & (fx < float(sampler.width - 1)) & (fy < float(sampler.height - 1));
    if (!allLanes<Count>(inside)) {
        for (int k = 0; k < Count; ++k) out[k] = linearTexelLevels(sampler, x[k], y[k]);
        return;
    }
    const Int4 x0 = __builtin_convertvector(fx, Int4), y0 = __builtin_convertvector(fy, Int4);
    const Float4 tx = fx - __builtin_convertvector(x0, Float4), ty = fy - __builtin_convertvector(y0, Float4);
    const Int4 lower = __builtin_convertvector(ty * kWeightOne + 0.5f, Int4);
    const Int4 weights = ((1 << kWeightBits) - lower) | lower << 16;
    for (int k = 0; k < Count; ++k) {
        std::uint64_t top, bottom;
        insidePairs(sampler, x0[k], y0[k], top, bottom);
        out[k] = mixTexels(top, bottom, tx[k], weights[k]);
    }
}

// The same in 0..1.
VD_INLINE Float4 linearTexel(const FragmentSampler& sampler, float x, float y) {
    return linearTexelLevels(sampler, x, y) * (1.0f / 255.0f);
}

// Lane by lane square roots.
VD_INLINE Float4 sqrtLanes(Float4 v) {
#ifdef __SSE2__
    return Float4(_mm_sqrt_ps(__m128(v)));
#else
    return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// Premultiplied RGBA in 0..1 of the texel under (x, y), edges clamped.
VD_INLINE Float4 nearestTexel(const FragmentSampler& sampler, float x, float y) {
    const int column = std::clamp(floorOf(clampedCoordinate(x, -1, float(sampler.width))), 0, sampler.width - 1);
    return kernels::floatsOfBytes(texelRow(sampler, floorOf(clampedCoordinate(y, -1, float(sampler.height)))) +
                                  std::int64_t(column) * 4) *
           (1.0f / 255.0f);
}

}  // namespace vd::program_math
