// Bilinear reads side by side, one read a lane and one channel a vector, for the programs whose
// reads at each point depend on the last (strokes traced along a field): every read's coordinate
// maths and mix run once for a vector of points. Lanes are Float4 (SSE) or Float32x8 (AVX), the
// width a build's registers hold. The answers are linearTexelLevels' to the bit: the vertical
// mix's products of a level and a 14-bit weight are whole numbers below 2^24, which floats hold
// exactly.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"
#include "framework/canvas/programs/texel_reads.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#if VD_HAVE_AVX2_PATH && !defined(__clang__)
#include <immintrin.h>
#endif

#if defined(__GNUC__)
// Vectors of eight are only ever passed between inlined functions: no call's ABI is at stake.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vd::program_math {

using kernels::Float32x8;
using kernels::Int32x8;

template <typename Lanes>
struct LaneTraits;

template <>
struct LaneTraits<Float4> {
    using Ints = Int4;
    static constexpr int count = 4;
};

template <>
struct LaneTraits<Float32x8> {
    using Ints = Int32x8;
    static constexpr int count = 8;
};

// The whole numbers a comparison of Lanes gives, and how many lanes there are.
template <typename Lanes>
using IntLanes = typename LaneTraits<Lanes>::Ints;
template <typename Lanes>
inline constexpr int kLaneCount = LaneTraits<Lanes>::count;

// A vector of whole numbers from its parts of four (one, or two joined in registers: parts stored
// and read back whole would wait for both stores to reach the cache).
template <typename Whole>
VD_INLINE Whole joinedQuarters(const Int4* parts) {
    if constexpr (sizeof(Whole) == sizeof(Int32x8))
        return __builtin_shufflevector(parts[0], parts[1], 0, 1, 2, 3, 4, 5, 6, 7);
    else
        return parts[0];
}

// Whether every lane of a comparison's mask is set.
VD_INLINE bool everyLane(Int4 mask) {
    return allLanes<4>(mask);
}

VD_INLINE bool everyLane(Int32x8 mask) {
    return allLanes<4>(__builtin_shufflevector(mask, mask, 0, 1, 2, 3) &
                       __builtin_shufflevector(mask, mask, 4, 5, 6, 7));
}

// Lane by lane square roots, one instruction for all eight where AVX is on.
VD_INLINE Float32x8 sqrtLanes(Float32x8 v) {
    Float32x8 roots;
    for (int k = 0; k < 8; ++k) roots[k] = __builtin_sqrtf(v[k]);
    return roots;
}

// The texels at bits + 4 index[k].
template <typename Ints>
VD_INLINE Ints texelWords(const std::uint8_t* bits, Ints index) {
    constexpr int kCount = sizeof(Ints) / sizeof(std::int32_t);
    std::int32_t places[kCount], words[kCount];
    std::memcpy(places, &index, sizeof places);
    for (int k = 0; k < kCount; ++k) std::memcpy(words + k, bits + 4 * std::int64_t(places[k]), sizeof(std::int32_t));
    Ints lanes;
    std::memcpy(&lanes, words, sizeof lanes);
    return lanes;
}

// Texels x0 and x0 + 1 of rows y0 and y0 + 1 at each lane's place, its top left texel at
// bits + 4 index[k]: each row's two texels come in one 8-byte read, and a shuffle of four places'
// reads parts them into left and right texels.
template <typename Ints>
struct TexelSquares {
    Ints topLeft, topRight, bottomLeft, bottomRight;
};

template <typename Ints>
VD_INLINE TexelSquares<Ints> texelSquares(const std::uint8_t* bits, std::int64_t bytesPerLine, Ints index) {
    constexpr int kQuarters = sizeof(Ints) / sizeof(Int4);
    std::int32_t places[4 * kQuarters];
    std::memcpy(places, &index, sizeof places);
    Int4 parts[4][kQuarters];
    for (int quarter = 0; quarter < kQuarters; ++quarter)
        for (int row = 0; row < 2; ++row) {
            const std::uint8_t* texels[4];
            for (int k = 0; k < 4; ++k)
                texels[k] = bits + 4 * std::int64_t(places[4 * quarter + k]) + row * bytesPerLine;
#ifdef __SSE2__
            const auto pairs = [&](int k) {
                return _mm_castsi128_ps(
                    _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels[k])),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels[k + 1]))));
            };
            const __m128 first = pairs(0), second = pairs(2);
            parts[2 * row][quarter] = Int4(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
            parts[2 * row + 1][quarter] = Int4(_mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
#else
            for (int k = 0; k < 4; ++k) {
                std::int32_t pair[2];
                std::memcpy(pair, texels[k], sizeof pair);
                parts[2 * row][quarter][k] = pair[0], parts[2 * row + 1][quarter][k] = pair[1];
            }
#endif
        }
    return {joinedQuarters<Ints>(parts[0]), joinedQuarters<Ints>(parts[1]), joinedQuarters<Ints>(parts[2]),
            joinedQuarters<Ints>(parts[3])};
}

// Whether a texel's place in words, one row below and one texel right included, fits a lane's
// 32-bit index.
VD_INLINE bool wordAddressable(const FragmentSampler& sampler) {
    return sampler.bytesPerLine % 4 == 0 &&
           std::int64_t(sampler.height) * (sampler.bytesPerLine / 4) < std::numeric_limits<std::int32_t>::max();
}

// Channel c of the texels' words, in levels.
template <typename Lanes>
VD_INLINE Lanes levelsOf(IntLanes<Lanes> words, int c) {
    return __builtin_convertvector((words >> (8 * c)) & 0xff, Lanes);
}

// Each lane's two 16-bit halves of a and b multiplied and summed: a.low b.low + a.high b.high.
template <typename Ints>
VD_INLINE Ints pairProducts(Ints a, Ints b) {
    Ints sums;
    for (int k = 0; k < int(sizeof(Ints) / sizeof(std::int32_t)); ++k)
        sums[k] = std::int16_t(a[k] & 0xffff) * std::int16_t(b[k] & 0xffff) + (a[k] >> 16) * (b[k] >> 16);
    return sums;
}

#ifdef __SSE2__
VD_INLINE Int4 pairProducts(Int4 a, Int4 b) {
    return Int4(_mm_madd_epi16(__m128i(a), __m128i(b)));
}
#endif

#if VD_HAVE_AVX2_PATH && !defined(__clang__)
// Inlined into the AVX2 loops only, the one place vectors of eight are built.
VD_AVX2_EXACT inline Int32x8 pairProducts(Int32x8 a, Int32x8 b) {
    return Int32x8(_mm256_madd_epi16(__m256i(a), __m256i(b)));
}
#elif defined(__SSE2__)
// By halves: Clang refuses a call to an AVX function from the loops' shared bodies, which are not
// built for AVX themselves (the sanitizer and fuzzing builds).
VD_INLINE Int32x8 pairProducts(Int32x8 a, Int32x8 b) {
    const Int4 low = pairProducts(Int4(__builtin_shufflevector(a, a, 0, 1, 2, 3)),
                                  Int4(__builtin_shufflevector(b, b, 0, 1, 2, 3)));
    const Int4 high = pairProducts(Int4(__builtin_shufflevector(a, a, 4, 5, 6, 7)),
                                   Int4(__builtin_shufflevector(b, b, 4, 5, 6, 7)));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
#endif

// Channel c of top and bottom texels mixed by 14-bit weights, weights' low half the top's and its
// high half the bottom's, in levels times kWeightOne: whole numbers below 2^24, as floats hold
// them. Each channel's two levels go to one lane's halves, so that one multiply-add of pairs
// takes both products and their sum.
template <int Channels, typename Lanes, typename Ints>
VD_INLINE void verticalMixes(Ints top, Ints bottom, Ints weights, Lanes (&out)[Channels]) {
    const Ints low = Ints{} + 0xffff, channels02 = Ints{} + 0x00ff00ff;
    for (int odd = 0; odd < 2; ++odd) {
        const Ints t = (top >> (8 * odd)) & channels02, b = (bottom >> (8 * odd)) & channels02;
        if (odd < Channels) out[odd] = __builtin_convertvector(pairProducts((t & low) | (b << 16), weights), Lanes);
        if (odd + 2 < Channels)
            out[odd + 2] = __builtin_convertvector(pairProducts((t >> 16) | (b & ~low), weights), Lanes);
    }
}

// Whether reads at every point from (x - reach, y - reach) to (x + reach, y + reach), scaled by
// (scaleX, scaleY) to texels, lie inside the sampler, four texels each: then no read needs the
// edges' clamping, nor a check for it. Not a number is not inside.
template <typename Lanes>
VD_INLINE bool readsInside(const FragmentSampler& sampler, Lanes x, Lanes y, float reach, float scaleX, float scaleY) {
    const IntLanes<Lanes> inside = ((x - reach) * scaleX - 0.5f >= 0) & ((y - reach) * scaleY - 0.5f >= 0) &
                                   ((x + reach) * scaleX - 0.5f < float(sampler.width - 1)) &
                                   ((y + reach) * scaleY - 0.5f < float(sampler.height - 1));
    return everyLane(inside) && wordAddressable(sampler);
}

// How a run of reads may be taken: with the edges clamped wherever a read lies past them; known
// to lie inside (readsInside); or, inside too, at texel centres maybe, which read one texel each.
enum class Reads { clamped, inside, centres };

// Where N runs of bilinear reads at (x, y) known to lie inside fall: how far right of their top
// left texels (tx), their 14-bit row weights (the top row's in the low half), and the top left
// texels' places in words from the sampler's first, each texel texelWords words wide.
template <int N, typename Lanes>
VD_INLINE void readPlaces(const FragmentSampler& sampler, int texelWords, const Lanes (&x)[N], const Lanes (&y)[N],
                          Lanes (&tx)[N], IntLanes<Lanes> (&weights)[N], IntLanes<Lanes> (&index)[N]) {
    using Ints = IntLanes<Lanes>;
    for (int n = 0; n < N; ++n) {
        const Lanes fx = x[n] - 0.5f, fy = y[n] - 0.5f;
        const Ints x0 = __builtin_convertvector(fx, Ints), y0 = __builtin_convertvector(fy, Ints);
        tx[n] = fx - __builtin_convertvector(x0, Lanes);
        const Lanes ty = fy - __builtin_convertvector(y0, Lanes);
        const Ints lower = __builtin_convertvector(ty * kWeightOne + 0.5f, Ints);
        weights[n] = (std::int32_t(kWeightOne) - lower) | (lower << 16);
        index[n] = y0 * std::int32_t(sampler.bytesPerLine / 4) + texelWords * x0;
    }
}

// N runs of reads known to lie inside, phase by phase across the runs: every run's coordinates,
// then every run's texels, then every run's mix, so that one run's reads overlap another's sums.
// In levels times kWeightOne: a caller that scales the levels anyway folds the power of two into
// its own factor, with the same products.
template <int Channels, int N, typename Lanes>
VD_INLINE void insideTexelSums(const FragmentSampler& sampler, const Lanes (&x)[N], const Lanes (&y)[N],
                               Lanes (&out)[N][Channels]) {
    using Ints = IntLanes<Lanes>;
    Lanes tx[N];
    Ints weights[N], index[N];
    readPlaces(sampler, 1, x, y, tx, weights, index);
    TexelSquares<Ints> t[N];
    for (int n = 0; n < N; ++n) t[n] = texelSquares(sampler.bits, sampler.bytesPerLine, index[n]);
    for (int n = 0; n < N; ++n) {
        Lanes left[Channels], right[Channels];
        verticalMixes<Channels, Lanes>(t[n].topLeft, t[n].bottomLeft, weights[n], left);
        verticalMixes<Channels, Lanes>(t[n].topRight, t[n].bottomRight, weights[n], right);
        for (int c = 0; c < Channels; ++c) out[n][c] = left[c] + (right[c] - left[c]) * tx[n];
    }
}

// The same in levels.
template <int Channels, int N, typename Lanes>
VD_INLINE void insideTexelLevels(const FragmentSampler& sampler, const Lanes (&x)[N], const Lanes (&y)[N],
                                 Lanes (&out)[N][Channels]) {
    insideTexelSums<Channels, N>(sampler, x, y, out);
    for (int n = 0; n < N; ++n)
        for (int c = 0; c < Channels; ++c) out[n][c] *= 1 / kWeightOne;
}

// Lane k's value in each lane of v's first four-lane part, lane k + 4's in the second's.
template <int K>
VD_INLINE Int4 quarterLanes(Int4 v) {
    return __builtin_shufflevector(v, v, K, K, K, K);
}

template <int K>
VD_INLINE Int32x8 quarterLanes(Int32x8 v) {
    return __builtin_shufflevector(v, v, K, K, K, K, K + 4, K + 4, K + 4, K + 4);
}

// Within each four-lane part, the lanes Pattern names of a's part (0 to 3) and b's (4 to 7): one
// shuffle a part.
template <int... Pattern, typename Ints>
VD_INLINE Ints partShuffle(Ints a, Ints b) {
    if constexpr (sizeof(Ints) == sizeof(Int32x8))
        return __builtin_shufflevector(a, b, (Pattern < 4 ? Pattern : Pattern + 4)...,
                                       (Pattern < 4 ? Pattern + 4 : Pattern + 8)...);
    else
        return __builtin_shufflevector(a, b, Pattern...);
}

typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Words8 __attribute__((vector_size(16)));
typedef std::uint16_t Words16 __attribute__((vector_size(32)));

// Sixteen bytes as sixteen 16-bit words.
#if VD_HAVE_AVX2_PATH && !defined(__clang__)
// One instruction, where GCC widens by halves. Inlined into the AVX2 loops only.
VD_AVX2_EXACT inline Int32x8 widenedBytes(Bytes16 bytes) {
    return Int32x8(_mm256_cvtepu8_epi16(__m128i(bytes)));
}
#else
VD_INLINE Int32x8 widenedBytes(Bytes16 bytes) {
    return Int32x8(__builtin_convertvector(bytes, Words16));
}
#endif

// The squares' eight bytes at bits + 4 places[K] (and places[K + 4]'s beside them in vectors of
// eight), widened to 16 bits.
template <typename Ints, int K>
VD_INLINE Ints squareWords(const std::uint8_t* bits, const std::int32_t* places) {
    const std::uint8_t* first = bits + 4 * std::int64_t(places[K]);
    if constexpr (sizeof(Ints) == sizeof(Int32x8)) {
        const std::uint8_t* second = bits + 4 * std::int64_t(places[K + 4]);
#ifdef __SSE2__
        // Two reads into one register's halves: two stored and read back whole would wait for both
        // stores to reach the cache.
        const Bytes16 both = Bytes16(_mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second))));
#else
        Bytes8 halves[2];
        std::memcpy(&halves[0], first, 8);
        std::memcpy(&halves[1], second, 8);
        const Bytes16 both =
            __builtin_shufflevector(halves[0], halves[1], 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
#endif
        return widenedBytes(both);
    } else {
        Bytes8 square;
        std::memcpy(&square, first, 8);
        return Ints(__builtin_convertvector(square, Words8));
    }
}

// Per four-lane part, channels 0 and 1 of lane K's left and right texels, mixed by its weights.
template <typename Ints, int... K>
VD_INLINE void squareMixes(const std::uint8_t* bits, const std::int32_t* places, Ints weights, Ints (&mixes)[4],
                           std::integer_sequence<int, K...>) {
    ((mixes[K] = pairProducts(squareWords<Ints, K>(bits, places), quarterLanes<K>(weights))), ...);
}

// insideTexelSums of a field's channels 0 and 1, read from its squares: texels 2x and 2x + 1 of
// row y of squares hold channel 0 of field texels (x, y) and (x, y + 1), then channel 1 of them,
// then the same of x + 1. A lane's read is one read of eight bytes, its mix a multiply-add for
// both channels of both columns, where four texels' words would take two reads, a shuffle to
// part the columns and a multiply-add a channel a column. x and y are in the field's texels.
template <int N, typename Lanes>
VD_INLINE void insideSquareSums(const FragmentSampler& squares, const Lanes (&x)[N], const Lanes (&y)[N],
                                Lanes (&out)[N][2]) {
    using Ints = IntLanes<Lanes>;
    Lanes tx[N];
    Ints weights[N], index[N];
    readPlaces(squares, 2, x, y, tx, weights, index);
    for (int n = 0; n < N; ++n) {
        std::int32_t places[kLaneCount<Lanes>];
        std::memcpy(places, &index[n], sizeof places);
        // Lane k's (channel 0 left, channel 1 left, channel 0 right, channel 1 right) in mixes[k % 4],
        // then turned to a vector a value.
        Ints mixes[4];
        squareMixes(squares.bits, places, weights[n], mixes, std::make_integer_sequence<int, 4>{});
        const Ints front = partShuffle<0, 4, 1, 5>(mixes[0], mixes[1]);
        const Ints back = partShuffle<0, 4, 1, 5>(mixes[2], mixes[3]);
        const Ints frontRight = partShuffle<2, 6, 3, 7>(mixes[0], mixes[1]);
        const Ints backRight = partShuffle<2, 6, 3, 7>(mixes[2], mixes[3]);
        const Lanes left[2] = {__builtin_convertvector(partShuffle<0, 1, 4, 5>(front, back), Lanes),
                               __builtin_convertvector(partShuffle<2, 3, 6, 7>(front, back), Lanes)};
        const Lanes right[2] = {__builtin_convertvector(partShuffle<0, 1, 4, 5>(frontRight, backRight), Lanes),
                                __builtin_convertvector(partShuffle<2, 3, 6, 7>(frontRight, backRight), Lanes)};
        for (int c = 0; c < 2; ++c) out[n][c] = left[c] + (right[c] - left[c]) * tx[n];
    }
}

// The first Channels channels of the reads at (x[k], y[k]) in lane k of out, in levels, edges
// clamped. The sampler must hold at least one texel.
template <int Channels, Reads Kind = Reads::clamped, typename Lanes>
VD_INLINE void laneTexelLevels(const FragmentSampler& sampler, Lanes x, Lanes y, Lanes (&out)[Channels]) {
    using Ints = IntLanes<Lanes>;
    const Lanes fx = x - 0.5f, fy = y - 0.5f;
    if constexpr (Kind == Reads::clamped) {
        const Ints inside = (fx >= 0) & (fy >= 0) & (fx < float(sampler.width - 1)) & (fy < float(sampler.height - 1));
        if (!everyLane(inside) || !wordAddressable(sampler)) {
            for (int k = 0; k < kLaneCount<Lanes>; ++k) {
                const Float4 levels = linearTexelLevels(sampler, x[k], y[k]);
                for (int c = 0; c < Channels; ++c) out[c][k] = levels[c];
            }
            return;
        }
    }
    if constexpr (Kind == Reads::centres) {
        // At a texel's centre the mix is that texel's levels exactly: its weights are one and none.
        const Ints x0 = __builtin_convertvector(fx, Ints), y0 = __builtin_convertvector(fy, Ints);
        if (everyLane((__builtin_convertvector(x0, Lanes) == fx) & (__builtin_convertvector(y0, Lanes) == fy))) {
            const Ints words = texelWords(sampler.bits, y0 * std::int32_t(sampler.bytesPerLine / 4) + x0);
            for (int c = 0; c < Channels; ++c) out[c] = levelsOf<Lanes>(words, c);
            return;
        }
    }
    const Lanes xs[1] = {x}, ys[1] = {y};
    Lanes levels[1][Channels];
    insideTexelLevels<Channels, 1>(sampler, xs, ys, levels);
    for (int c = 0; c < Channels; ++c) out[c] = levels[0][c];
}

// floor() lane by lane.
template <typename Lanes>
VD_INLINE Lanes floorLanes(Lanes v) {
    Lanes floors{};
    for (int k = 0; k < kLaneCount<Lanes>; ++k) floors[k] = __builtin_floorf(v[k]);
    return floors;
}

// clampedCoordinate() lane by lane: not a number gives low.
template <typename Lanes>
VD_INLINE Lanes clampedCoordinates(Lanes v, float low, float high) {
    const Lanes lows = Lanes{} + low, highs = Lanes{} + high;
    const Lanes raised = v > lows ? v : lows;
    return raised < highs ? raised : highs;
}

// floorOf() lane by lane.
template <typename Lanes>
VD_INLINE IntLanes<Lanes> floorsOf(Lanes v) {
    const IntLanes<Lanes> truncated = __builtin_convertvector(v, IntLanes<Lanes>);
    return truncated + (__builtin_convertvector(truncated, Lanes) > v);
}

template <typename Ints>
VD_INLINE Ints clampedInts(Ints v, int low, int high) {
    const Ints lows = Ints{} + low, highs = Ints{} + high;
    return v < lows ? lows : highs < v ? highs : v;
}

// Channel 0 in levels of the texels under (x[k], y[k]), edges clamped: nearestTexel's texels.
template <typename Lanes>
VD_INLINE Lanes nearestTexelLevels0(const FragmentSampler& sampler, Lanes x, Lanes y) {
    const IntLanes<Lanes> columns =
        clampedInts(floorsOf(clampedCoordinates(x, -1, float(sampler.width))), 0, sampler.width - 1);
    const IntLanes<Lanes> rows =
        clampedInts(floorsOf(clampedCoordinates(y, -1, float(sampler.height))), 0, sampler.height - 1);
    Lanes levels;
    for (int k = 0; k < kLaneCount<Lanes>; ++k)
        levels[k] = float(sampler.bits[std::int64_t(rows[k]) * sampler.bytesPerLine + std::int64_t(columns[k]) * 4]);
    return levels;
}

}  // namespace vd::program_math

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
