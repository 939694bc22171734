// Eight bilinear reads side by side, one read a lane and one channel a vector, for the programs
// whose reads at each point depend on the last (strokes traced along a field): every read's
// coordinate maths and mix run once for eight, and its four texels come in by one gather each on
// AVX2. The answers are linearTexelLevels' to the bit: the vertical mix's products of a level and
// a 14-bit weight are whole numbers below 2^24, which floats hold exactly.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"
#include "framework/canvas/programs/texel_reads.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace vd::program_math {

using kernels::Float32x8;
using kernels::Int32x8;

// Two halves as one vector and back, in registers: a store of halves read back whole would wait
// for both stores to reach the cache.
template <typename Half>
VD_INLINE auto joined(Half low, Half high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

template <typename Whole>
VD_INLINE auto lowHalf(Whole v) {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3);
}

template <typename Whole>
VD_INLINE auto highHalf(Whole v) {
    return __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

// Texels x0 and x0 + 1 of rows y0 and y0 + 1 at eight places, place k's top left texel at
// bits + 4 index[k]: each row's two texels come in one 8-byte read, and a shuffle of four places'
// reads parts them into left and right texels.
struct TexelSquares {
    Int32x8 topLeft, topRight, bottomLeft, bottomRight;
};

VD_INLINE TexelSquares texelSquares(const std::uint8_t* bits, std::int64_t bytesPerLine, Int32x8 index) {
    std::int32_t places[8];
    std::memcpy(places, &index, sizeof places);
    Int4 parts[4][2];
    for (int half = 0; half < 2; ++half)
        for (int row = 0; row < 2; ++row) {
            const std::uint8_t* texels[4];
            for (int k = 0; k < 4; ++k) texels[k] = bits + 4 * std::int64_t(places[4 * half + k]) + row * bytesPerLine;
#ifdef __SSE2__
            const auto pairs = [&](int k) {
                return _mm_castsi128_ps(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels[k])),
                                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels[k + 1]))));
            };
            const __m128 first = pairs(0), second = pairs(2);
            parts[2 * row][half] = Int4(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            parts[2 * row + 1][half] = Int4(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
#else
            for (int k = 0; k < 4; ++k) {
                std::int32_t pair[2];
                std::memcpy(pair, texels[k], sizeof pair);
                parts[2 * row][half][k] = pair[0], parts[2 * row + 1][half][k] = pair[1];
            }
#endif
        }
    return {joined(parts[0][0], parts[0][1]), joined(parts[1][0], parts[1][1]), joined(parts[2][0], parts[2][1]),
            joined(parts[3][0], parts[3][1])};
}

// The texels at bits + 4 index[k].
VD_INLINE Int32x8 texelWords(const std::uint8_t* bits, Int32x8 index) {
    std::int32_t places[8], words[8];
    std::memcpy(places, &index, sizeof places);
    for (int k = 0; k < 8; ++k) std::memcpy(words + k, bits + 4 * std::int64_t(places[k]), sizeof(std::int32_t));
    Int32x8 lanes;
    std::memcpy(&lanes, words, sizeof lanes);
    return lanes;
}

// Whether every lane of a comparison's mask is set.
VD_INLINE bool everyLane(Int32x8 mask) {
    return allLanes<4>(lowHalf(mask) & highHalf(mask));
}

// Lane by lane square roots, one instruction for all eight where AVX is on.
VD_INLINE Float32x8 sqrtLanes(Float32x8 v) {
    Float32x8 roots;
    for (int k = 0; k < 8; ++k) roots[k] = __builtin_sqrtf(v[k]);
    return roots;
}

// Whether a texel's place in words, one row below and one texel right included, fits a gather's
// 32-bit index.
VD_INLINE bool wordAddressable(const FragmentSampler& sampler) {
    return sampler.bytesPerLine % 4 == 0 &&
           std::int64_t(sampler.height) * (sampler.bytesPerLine / 4) < std::numeric_limits<std::int32_t>::max();
}

// Channel c of eight texels' words, in levels.
VD_INLINE Float32x8 levelsOf(Int32x8 words, int c) {
    return __builtin_convertvector((words >> (8 * c)) & 0xff, Float32x8);
}

// Whether reads at every point from (x - reach, y - reach) to (x + reach, y + reach), scaled by
// (scaleX, scaleY) to texels, lie inside the sampler, four texels each: then no read needs the
// edges' clamping, nor a check for it. Not a number is not inside.
VD_INLINE bool readsInside(const FragmentSampler& sampler, Float32x8 x, Float32x8 y, float reach, float scaleX,
                           float scaleY) {
    const Int32x8 inside = ((x - reach) * scaleX - 0.5f >= 0) & ((y - reach) * scaleY - 0.5f >= 0) &
                           ((x + reach) * scaleX - 0.5f < float(sampler.width - 1)) &
                           ((y + reach) * scaleY - 0.5f < float(sampler.height - 1));
    return everyLane(inside) && wordAddressable(sampler);
}

// How a run of reads may be taken: with the edges clamped wherever a read lies past them; known
// to lie inside (readsInside); or, inside too, at texel centres maybe, which read one texel each.
enum class Reads { clamped, inside, centres };

// N runs of reads known to lie inside, phase by phase across the runs: every run's coordinates,
// then every run's texels, then every run's mix, so that one run's reads overlap another's sums.
template <int Channels, int N>
VD_INLINE void insideTexelLevels(const FragmentSampler& sampler, const Float32x8 (&x)[N], const Float32x8 (&y)[N],
                                 Float32x8 (&out)[N][Channels]) {
    Float32x8 tx[N], lower[N];
    Int32x8 index[N];
    for (int n = 0; n < N; ++n) {
        const Float32x8 fx = x[n] - 0.5f, fy = y[n] - 0.5f;
        const Int32x8 x0 = __builtin_convertvector(fx, Int32x8), y0 = __builtin_convertvector(fy, Int32x8);
        tx[n] = fx - __builtin_convertvector(x0, Float32x8);
        const Float32x8 ty = fy - __builtin_convertvector(y0, Float32x8);
        lower[n] = __builtin_convertvector(__builtin_convertvector(ty * kWeightOne + 0.5f, Int32x8), Float32x8);
        index[n] = y0 * std::int32_t(sampler.bytesPerLine / 4) + x0;
    }
    TexelSquares t[N];
    for (int n = 0; n < N; ++n) t[n] = texelSquares(sampler.bits, sampler.bytesPerLine, index[n]);
    for (int n = 0; n < N; ++n) {
        const Float32x8 upper = kWeightOne - lower[n];
        for (int c = 0; c < Channels; ++c) {
            const Float32x8 left = levelsOf(t[n].topLeft, c) * upper + levelsOf(t[n].bottomLeft, c) * lower[n];
            const Float32x8 right = levelsOf(t[n].topRight, c) * upper + levelsOf(t[n].bottomRight, c) * lower[n];
            out[n][c] = (left + (right - left) * tx[n]) * (1 / kWeightOne);
        }
    }
}

// The first Channels channels of the reads at (x[k], y[k]) in lane k of out, in levels, edges
// clamped. The sampler must hold at least one texel.
template <int Channels, Reads Kind = Reads::clamped>
VD_INLINE void linearTexelLevels(const FragmentSampler& sampler, Float32x8 x, Float32x8 y,
                                 Float32x8 (&out)[Channels]) {
    const Float32x8 fx = x - 0.5f, fy = y - 0.5f;
    if constexpr (Kind == Reads::clamped) {
        const Int32x8 inside =
            (fx >= 0) & (fy >= 0) & (fx < float(sampler.width - 1)) & (fy < float(sampler.height - 1));
        if (!everyLane(inside) || !wordAddressable(sampler)) {
            for (int k = 0; k < 8; ++k) {
                const Float4 levels = linearTexelLevels(sampler, x[k], y[k]);
                for (int c = 0; c < Channels; ++c) out[c][k] = levels[c];
            }
            return;
        }
    }
    if constexpr (Kind == Reads::centres) {
        // At a texel's centre the mix is that texel's levels exactly: its weights are one and none.
        const Int32x8 x0 = __builtin_convertvector(fx, Int32x8), y0 = __builtin_convertvector(fy, Int32x8);
        if (everyLane((__builtin_convertvector(x0, Float32x8) == fx) & (__builtin_convertvector(y0, Float32x8) == fy))) {
            const Int32x8 words = texelWords(sampler.bits, y0 * std::int32_t(sampler.bytesPerLine / 4) + x0);
            for (int c = 0; c < Channels; ++c) out[c] = levelsOf(words, c);
            return;
        }
    }
    const Float32x8 xs[1] = {x}, ys[1] = {y};
    Float32x8 levels[1][Channels];
    insideTexelLevels<Channels, 1>(sampler, xs, ys, levels);
    for (int c = 0; c < Channels; ++c) out[c] = levels[0][c];
}

// floor() lane by lane.
VD_INLINE Float32x8 floorLanes(Float32x8 v) {
    Float32x8 floors;
    for (int k = 0; k < 8; ++k) floors[k] = __builtin_floorf(v[k]);
    return floors;
}

// clampedCoordinate() lane by lane: not a number gives low.
VD_INLINE Float32x8 clampedCoordinates(Float32x8 v, float low, float high) {
    const Float32x8 lows = Float32x8{} + low, highs = Float32x8{} + high;
    const Float32x8 raised = v > lows ? v : lows;
    return raised < highs ? raised : highs;
}

// floorOf() lane by lane.
VD_INLINE Int32x8 floorsOf(Float32x8 v) {
    const Int32x8 truncated = __builtin_convertvector(v, Int32x8);
    return truncated + (__builtin_convertvector(truncated, Float32x8) > v);
}

VD_INLINE Int32x8 clampedInts(Int32x8 v, int low, int high) {
    const Int32x8 lows = Int32x8{} + low, highs = Int32x8{} + high;
    return v < lows ? lows : highs < v ? highs : v;
}

// Channel 0 in levels of the texels under (x[k], y[k]), edges clamped: nearestTexel's texels.
VD_INLINE Float32x8 nearestTexelLevels0(const FragmentSampler& sampler, Float32x8 x, Float32x8 y) {
    const Int32x8 columns =
        clampedInts(floorsOf(clampedCoordinates(x, -1, float(sampler.width))), 0, sampler.width - 1);
    const Int32x8 rows = clampedInts(floorsOf(clampedCoordinates(y, -1, float(sampler.height))), 0, sampler.height - 1);
    Float32x8 levels;
    for (int k = 0; k < 8; ++k)
        levels[k] = float(sampler.bits[std::int64_t(rows[k]) * sampler.bytesPerLine + std::int64_t(columns[k]) * 4]);
    return levels;
}

}  // namespace vd::program_math
