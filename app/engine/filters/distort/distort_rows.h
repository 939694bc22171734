// The distort pass's row kernels, written once for any width of vector lanes: distort_pass.cpp
// builds them for the portable lanes and distort_rows_avx2.cpp for AVX2's, one picked at run
// time. Each function is a template on the lanes' architecture or always inlined, so the two
// builds share none of ours (of xsimd's, only the AVX2 build emits its reduction of huge angles);
// the data they read are plain structs and pointers.
#pragma once

#include "engine/filters/blur/directional_taps.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/texel_reads.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

namespace vd::distort_rows {

using program_math::Float4;
using program_math::Int4;

inline constexpr float kPi = std::numbers::pi_v<float>;

enum Kind { twirl, pinch, spherize, zigzag, polar, table, displace };

// A displacement map's reads, worked once a pass as the program's sampler works them at each
// pixel (both fits read the map at a place that depends on the column alone across and on the
// row alone down): for each frame column the byte offsets of the left and right texel in a map
// row and the right one's weight, for each frame row the upper and lower map rows and the lower
// one's weight. A column or row whose place is not a number reads transparent.
struct MapReads {
    const std::int64_t* left = nullptr;
    const std::int64_t* right = nullptr;
    const float* across = nullptr;
    const std::uint8_t* readableColumn = nullptr;
    const std::uint8_t* const* upper = nullptr;
    const std::uint8_t* const* lower = nullptr;
    const float* down = nullptr;
    const std::uint8_t* readableRow = nullptr;
    float horizontalScale = 0, verticalScale = 0;
};

// What every pixel's place is worked from, as the program reads its uniforms.
struct Geometry {
    float left = 0, top = 0, right = 0, bottom = 0, cx = 0, cy = 0;
    float width = 0, height = 0, radius = 0;
    bool wrap = false;
    float p0 = 0, p1 = 0;
    int mode = 0;  // Spherize's axis, ZigZag's style, Polar Coordinates' direction
    // The table's offsets as it stores them, the columns' padded by a vector's lanes.
    const float* rowOffsets = nullptr;
    const float* columnOffsets = nullptr;
    MapReads map;
};

// One band's rows start .. end - 1 into rows.
struct Band {
    int start = 0, end = 0;
    std::uint8_t* rows = nullptr;
};

// The frame is drawn in runs of this many columns down a band's rows, so that the source texels
// one row of a run reads are still at hand for the next (a turn reads them along a curve).
inline constexpr int kRunColumns = 128;
// What a table of a vector's lanes may read past its end.
inline constexpr int kScratchPadding = 16;

template <class A>
struct Places {
    xsimd::batch<float, A> x, y;
};

// The turn and scale a pixel's offset from the centre takes to its source place: the place is
// the centre plus (a dx - b dy, b dx + a dy); Spherize's one factor k stands in a alone.
template <class A>
struct Turn {
    xsimd::batch<float, A> a, b;
};

// The pixel centres' offsets 0.5, 1.5, ... across a vector's lanes.
template <class A>
VD_INLINE xsimd::batch<float, A> centreSteps() {
    alignas(64) static constexpr float kSteps[16] = {0.5f, 1.5f, 2.5f,  3.5f,  4.5f,  5.5f,  6.5f,  7.5f,
                                                     8.5f, 9.5f, 10.5f, 11.5f, 12.5f, 13.5f, 14.5f, 15.5f};
    return xsimd::batch<float, A>::load_aligned(kSteps);
}

template <class A>
VD_INLINE Turn<A> turnOf(xsimd::batch<float, A> scale, xsimd::batch<float, A> angle) {
    const auto [sn, cs] = xsimd::sincos(angle);
    return {scale * cs, scale * sn};
}

// The turn of the pixels at (dx, dy) from the centre, which depends on their distance alone (and,
// for Spherize, on each axis' distance): a pixel and its mirror across the centre's column take
// the same one.
template <Kind K, class A>
VD_INLINE Turn<A> turned(const Geometry& g, xsimd::batch<float, A> dx, xsimd::batch<float, A> dy) {
    using Batch = xsimd::batch<float, A>;
    const Batch one(1.0f), zero(0.0f);
    const float perRadius = 1 / g.radius;
    const Batch d2 = dx * dx + dy * dy;
    if constexpr (K == twirl) {
        const Batch d = xsimd::sqrt(d2);
        const Batch t = 1.0f - d * perRadius;
        // At the centre itself every place is the centre's.
        const Turn<A> turn = turnOf(xsimd::select(d > Batch(1e-4f), one, zero), -g.p0 * t * t);
        const auto inside = d < Batch(g.radius);
        return {xsimd::select(inside, turn.a, one), xsimd::select(inside, turn.b, zero)};
    } else if constexpr (K == pinch) {
        // radius (d / radius)^e / d, as a power of the squared distance: no root, no division.
        const float exponent = 1 - 0.9f * std::clamp(g.p0, -1.0f, 1.0f);
        const Batch scale = xsimd::exp((exponent - 1) * 0.5f * xsimd::log(d2 * (perRadius * perRadius)));
        const auto inside = (d2 < Batch(g.radius * g.radius)) & (d2 >= Batch(1e-8f));
        return {xsimd::select(inside, scale, one), zero};
    } else if constexpr (K == spherize) {
        const float perX = 1 / std::max(0.5f, g.width / 2), perY = 1 / std::max(0.5f, g.height / 2);
        const Batch ux = g.mode == 2 ? zero : dx * perX, uy = g.mode == 1 ? zero : dy * perY;
        const Batch r = xsimd::sqrt(ux * ux + uy * uy);
        const Batch bent = g.p0 >= 0 ? xsimd::asin(r) * (2.0f / kPi) : xsimd::sin(r * (kPi / 2.0f));
        const Batch k = (r + (bent - r) * std::abs(g.p0)) / r;
        const auto inside = (r < one) & (r >= Batch(1e-5f));
        return {xsimd::select(inside, k, one), zero};
    } else {
        static_assert(K == zigzag);
        const Batch d = xsimd::sqrt(d2);
        const Batch u = d * perRadius;
        const Batch wave = g.p0 * xsimd::sin(u * (g.p1 * 2.0f * kPi)) * (1.0f - u);
        const float share = g.mode == 2 ? 0.5f : 1.0f;
        const Batch along = g.mode == 0 ? zero : share * wave;
        const Batch scale = xsimd::select(d > Batch(1e-4f), (d + along) / d, zero);
        const Turn<A> turn = g.mode == 1 ? Turn<A>{scale, zero} : turnOf(scale, share * wave / xsimd::max(d, one));
        const auto inside = d < Batch(g.radius);
        return {xsimd::select(inside, turn.a, one), xsimd::select(inside, turn.b, zero)};
    }
}

// The turns of the pixels of columns from .. to - 1 of the row dy below the centre into a and b.
template <Kind K, class A>
VD_INLINE void turnsOf(const Geometry& g, float dy, int from, int to, float* a, float* b) {
    using Batch = xsimd::batch<float, A>;
    const Batch steps = centreSteps<A>();
    for (int column = from; column < to; column += int(Batch::size)) {
        const Turn<A> turn = turned<K, A>(g, float(column) + steps - g.cx, Batch(dy));
        turn.a.store_unaligned(a + (column - from));
        turn.b.store_unaligned(b + (column - from));
    }
}

// Where the columns of the frame mirror each other across the centre's column: column j and
// axis - j, for the columns from direct to mid (whose mirrors lie from mid on). Only when the
// centre's column lies on a pixel edge or centre.
struct Mirror {
    int axis = 0, direct = 0, mid = 0;
};

VD_INLINE Mirror mirrorOf(const Geometry& g) {
    const int first = int(g.left), end = int(g.right);
    const float axis = 2 * g.cx - 1;
    if (!(axis == std::floor(axis) && std::abs(axis) < float(1 << 24))) return {0, end, end};
    const int m = int(axis);
    const int mid = std::clamp(int(std::ceil(axis / 2)), first, end);
    return {m, mid >= end ? mid : std::clamp(m - end + 1, first, mid), mid};
}

// The frame's runs of columns: visit(from, to, mirrorFrom, mirrorTo) for each run, the columns
// mirrorFrom .. mirrorTo - 1 (none when equal) those whose mirrors lie in the run. A mirrored
// column is visited only with its mirror.
template <class Visit>
VD_INLINE void forEachRun(const Geometry& g, const Mirror& mirror, Visit visit) {
    const int first = int(g.left), end = int(g.right);
    for (int from = first; from < mirror.direct; from += kRunColumns)
        visit(from, std::min(from + kRunColumns, mirror.direct), 0, 0);
    for (int from = mirror.mid; from < end; from += kRunColumns) {
        const int to = std::min(from + kRunColumns, end);
        const int mirrorFrom = std::max(mirror.direct, mirror.axis - to + 1),
                  mirrorTo = std::min(mirror.mid, mirror.axis - from + 1);
        visit(from, to, mirrorFrom, std::max(mirrorFrom, mirrorTo));
    }
}

// Displace's source places of columns from .. to - 1 of one frame row into xs and ys, read from
// the map as the program's sampler reads it.
template <class A>
void displacedPlaces(const Geometry& g, int row, int from, int to, float* xs, float* ys) {
    const MapReads& m = g.map;
    const std::size_t r = std::size_t(row - int(g.top));
    const float py = float(row) + 0.5f, down = m.down[r];
    const std::uint8_t* upper = m.upper[r];
    const std::uint8_t* lower = m.lower[r];
    const int first = int(g.left);
    constexpr float k = 1.0f / 255.0f;
    for (int column = from; column < to; ++column) {
        const std::size_t i = std::size_t(column - first);
        float red = 0.5f, green = 0.5f;
        if (m.readableRow[r] && m.readableColumn[i]) {
            const float across = m.across[i];
            const Float4 ta = kernels::floatsOfBytes(upper + m.left[i]) * k;
            const Float4 tb = kernels::floatsOfBytes(upper + m.right[i]) * k;
            const Float4 bc = kernels::floatsOfBytes(lower + m.left[i]) * k;
            const Float4 bd = kernels::floatsOfBytes(lower + m.right[i]) * k;
            const Float4 top = ta + (tb - ta) * across, bottom = bc + (bd - bc) * across;
            const Float4 mixed = top + (bottom - top) * down;
            if (mixed[3] > 0) {
                red = mixed[0] / mixed[3];
                green = mixed[1] / mixed[3];
            }
        }
        xs[column - from] = float(column) + 0.5f + (red * 255 - 128) / 128 * m.horizontalScale;
        ys[column - from] = py + (green * 255 - 128) / 128 * m.verticalScale;
    }
}

template <class A>
VD_INLINE xsimd::batch<float, A> wrapInto(xsimd::batch<float, A> v, float low, float span) {
    return low + (v - low) - span * xsimd::floor((v - low) / span);
}

// std::clamp's answer, not a number staying one.
template <class A>
VD_INLINE xsimd::batch<float, A> clampInto(xsimd::batch<float, A> v, float low, float high) {
    using Batch = xsimd::batch<float, A>;
    return xsimd::select(v < Batch(low), Batch(low), xsimd::select(Batch(high) < v, Batch(high), v));
}

#ifdef __SSE2__
// Four pixels' channel words packed to bytes, the pixels where keep is clear transparent, each
// colour held to its alpha.
VD_INLINE void storeWords(const __m128i (&words)[4], Int4 keep, std::uint8_t* out) {
    const __m128i bytes = _mm_and_si128(
        _mm_packus_epi16(_mm_packs_epi32(words[0], words[1]), _mm_packs_epi32(words[2], words[3])), __m128i(keep));
    const __m128i alpha = _mm_srli_epi32(bytes, 24);
    const __m128i spread = _mm_or_si128(_mm_or_si128(alpha, _mm_slli_epi32(alpha, 8)),
                                        _mm_or_si128(_mm_slli_epi32(alpha, 16), _mm_slli_epi32(alpha, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_min_epu8(bytes, spread));
}
#endif

// Four pixels' levels stored as the row shader stores a program's colour (each lane as
// directional_taps::storeLanes rounds it, the colour held to the alpha), the pixels where keep
// is clear transparent.
VD_INLINE void storeFour(const Float4* levels, Int4 keep, std::uint8_t* out) {
#ifndef __SSE2__
    for (int k = 0; k < 4; ++k) {
        if (keep[k])
            directional_taps::storeLanes(levels[k] * (1.0f / 255.0f), out + 4 * k);
        else
            std::memset(out + 4 * k, 0, 4);
    }
#else
    __m128i words[4];
    for (int k = 0; k < 4; ++k) {
        const __m128 unit =
            _mm_min_ps(_mm_max_ps(__m128(levels[k] * (1.0f / 255.0f)), _mm_setzero_ps()), _mm_set1_ps(1.0f));
        words[k] = _mm_cvttps_epi32(
            _mm_min_ps(_mm_add_ps(_mm_mul_ps(unit, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)), _mm_set1_ps(255.0f)));
    }
    storeWords(words, keep, out);
#endif
}

#ifdef __SSE2__
// Asks for the texels two rows below (x, y), which the next rows of a run read along a mapping
// that moves little from row to row: the hardware's own prefetch follows whole rows, not a run's
// short pieces of them.
VD_INLINE void prefetchBelow(const FragmentSampler& source, int x, int y) {
    const std::int64_t row = std::min(y + 2, source.height - 1);
    _mm_prefetch(reinterpret_cast<const char*>(source.bits + row * source.bytesPerLine + std::int64_t(x) * 4),
                 _MM_HINT_T0);
}

// Four bilinear reads at texel places (centres at + 0.5) stored as storeFour stores them, when
// all four lie inside the image (false otherwise, with nothing stored): the weights in 14-bit
// fixed point, summing to one exactly, a texel's upper and lower row of four channels in one
// multiply-add, within a twentieth of a level of the float reads.
VD_INLINE bool storeFourInside(const FragmentSampler& source, Float4 x, Float4 y, Int4 keep, std::uint8_t* out) {
    constexpr float kOne = float(1 << 14);
    const Float4 fx = x - 0.5f, fy = y - 0.5f;
    const Int4 inside = (fx >= 0) & (fy >= 0) & (fx < float(source.width - 1)) & (fy < float(source.height - 1));
    if (!program_math::allLanes<4>(inside)) return false;
    const __m128i x0 = _mm_cvttps_epi32(__m128(fx)), y0 = _mm_cvttps_epi32(__m128(fy));
    const Float4 tx = fx - Float4(_mm_cvtepi32_ps(x0)), ty = fy - Float4(_mm_cvtepi32_ps(y0));
    const __m128i both = _mm_cvttps_epi32(__m128(tx * ty * kOne + 0.5f));
    const __m128i right = _mm_sub_epi32(_mm_cvttps_epi32(__m128(tx * kOne + 0.5f)), both);
    const __m128i lower = _mm_sub_epi32(_mm_cvttps_epi32(__m128(ty * kOne + 0.5f)), both);
    const __m128i left = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(_mm_set1_epi32(1 << 14), right), lower), both);
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    // Each texel's upper weight in the low half, its lower one's in the high half.
    const __m128i leftWeights = _mm_or_si128(_mm_and_si128(left, low16), _mm_slli_epi32(lower, 16));
    const __m128i rightWeights = _mm_or_si128(_mm_and_si128(right, low16), _mm_slli_epi32(both, 16));
    alignas(16) std::int32_t columns[4], rows[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(columns), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), y0);
    prefetchBelow(source, columns[0], rows[0]);
    prefetchBelow(source, columns[3], rows[3]);
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(1 << 13);
    __m128i sums[4];
    const auto mix = [&](int k, __m128i leftWeight, __m128i rightWeight) {
        std::uint64_t top, bottom;
        program_math::insidePairs(source, columns[k], rows[k], top, bottom);
        // Each channel's upper and lower texel side by side, the left texel's then the right one's.
        const __m128i pairs =
            _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(top)), _mm_cvtsi64_si128(std::int64_t(bottom)));
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), leftWeight),
                                          _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), rightWeight));
        sums[k] = _mm_srai_epi32(_mm_add_epi32(sum, half), 14);
    };
    mix(0, _mm_shuffle_epi32(leftWeights, 0x00), _mm_shuffle_epi32(rightWeights, 0x00));
    mix(1, _mm_shuffle_epi32(leftWeights, 0x55), _mm_shuffle_epi32(rightWeights, 0x55));
    mix(2, _mm_shuffle_epi32(leftWeights, 0xAA), _mm_shuffle_epi32(rightWeights, 0xAA));
    mix(3, _mm_shuffle_epi32(leftWeights, 0xFF), _mm_shuffle_epi32(rightWeights, 0xFF));
    storeWords(sums, keep, out);
    return true;
}
#endif

#ifdef __AVX2__
// storeFourInside for eight pixels, two at a time in a vector's halves.
VD_INLINE bool storeEightInside(const FragmentSampler& source, __m256 x, __m256 y, __m256i keep, std::uint8_t* out) {
    const __m256 kOne = _mm256_set1_ps(float(1 << 14)), half = _mm256_set1_ps(0.5f);
    const __m256 fx = _mm256_sub_ps(x, half), fy = _mm256_sub_ps(y, half), zero = _mm256_setzero_ps();
    const __m256 inside =
        _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx, zero, _CMP_GE_OQ), _mm256_cmp_ps(fy, zero, _CMP_GE_OQ)),
                      _mm256_and_ps(_mm256_cmp_ps(fx, _mm256_set1_ps(float(source.width - 1)), _CMP_LT_OQ),
                                    _mm256_cmp_ps(fy, _mm256_set1_ps(float(source.height - 1)), _CMP_LT_OQ)));
    if (_mm256_movemask_ps(inside) != 0xFF) return false;
    const __m256i x0 = _mm256_cvttps_epi32(fx), y0 = _mm256_cvttps_epi32(fy);
    const __m256 tx = _mm256_sub_ps(fx, _mm256_cvtepi32_ps(x0)), ty = _mm256_sub_ps(fy, _mm256_cvtepi32_ps(y0));
    const __m256i both = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(tx, ty), kOne), half));
    const __m256i right = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(tx, kOne), half)), both);
    const __m256i lower = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(ty, kOne), half)), both);
    const __m256i left =
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_sub_epi32(_mm256_set1_epi32(1 << 14), right), lower), both);
    const __m256i low16 = _mm256_set1_epi32(0xFFFF);
    const __m256i leftWeights = _mm256_or_si256(_mm256_and_si256(left, low16), _mm256_slli_epi32(lower, 16));
    const __m256i rightWeights = _mm256_or_si256(_mm256_and_si256(right, low16), _mm256_slli_epi32(both, 16));
    alignas(32) std::int32_t columns[8], rows[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(columns), x0);
    _mm256_store_si256(reinterpret_cast<__m256i*>(rows), y0);
    prefetchBelow(source, columns[0], rows[0]);
    prefetchBelow(source, columns[7], rows[7]);
    const __m256i zeros = _mm256_setzero_si256(), rounding = _mm256_set1_epi32(1 << 13);
    __m256i sums[4];
    for (int p = 0; p < 4; ++p) {
        std::uint64_t top0, bottom0, top1, bottom1;
        program_math::insidePairs(source, columns[2 * p], rows[2 * p], top0, bottom0);
        program_math::insidePairs(source, columns[2 * p + 1], rows[2 * p + 1], top1, bottom1);
        const __m128i tops = _mm_set_epi64x(std::int64_t(top1), std::int64_t(top0));
        const __m128i bottoms = _mm_set_epi64x(std::int64_t(bottom1), std::int64_t(bottom0));
        // Each half one pixel's channels with their upper and lower texel side by side.
        const __m256i pairs = _mm256_set_m128i(_mm_unpackhi_epi8(tops, bottoms), _mm_unpacklo_epi8(tops, bottoms));
        const __m256i pick = _mm256_setr_epi32(2 * p, 2 * p, 2 * p, 2 * p, 2 * p + 1, 2 * p + 1, 2 * p + 1, 2 * p + 1);
        const __m256i sum = _mm256_add_epi32(
            _mm256_madd_epi16(_mm256_unpacklo_epi8(pairs, zeros), _mm256_permutevar8x32_epi32(leftWeights, pick)),
            _mm256_madd_epi16(_mm256_unpackhi_epi8(pairs, zeros), _mm256_permutevar8x32_epi32(rightWeights, pick)));
        sums[p] = _mm256_srai_epi32(_mm256_add_epi32(sum, rounding), 14);
    }
    // Packed within each half (pixels 0 2 4 6 and 1 3 5 7), then put in order.
    const __m256i words =
        _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
    const __m256i bytes =
        _mm256_and_si256(_mm256_permutevar8x32_epi32(words, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)), keep);
    const __m256i alpha =
        _mm256_shuffle_epi8(bytes, _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3,
                                                    7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_min_epu8(bytes, alpha));
    return true;
}
#endif

// Four bilinear reads at source places stored at out; a place that is not a number reads
// transparent.
VD_INLINE void drawFour(const FragmentSampler& source, Float4 sx, Float4 sy, std::uint8_t* out) {
    // Finite exactly where a value less itself is zero.
    const Int4 finite = (sx - sx == 0) & (sy - sy == 0);
    const Float4 x = Float4(Int4(sx) & finite), y = Float4(Int4(sy) & finite);
#ifdef __SSE2__
    if (storeFourInside(source, x, y, finite, out)) return;
#endif
    Float4 levels[4];
    program_math::linearTexelLevels<4>(source, x, y, levels);
    storeFour(levels, finite, out);
}

// Eight pixels at once when they all lie inside the image (false otherwise, with nothing stored).
template <class A>
VD_INLINE bool drawnInside(const FragmentSampler& source, const Places<A>& s, std::uint8_t* out) {
#ifdef __AVX2__
    if constexpr (std::is_same_v<A, xsimd::avx2>) {
        using Batch = xsimd::batch<float, A>;
        const auto finite = (s.x - s.x == Batch(0.0f)) & (s.y - s.y == Batch(0.0f));
        const Batch x = xsimd::select(finite, s.x, Batch(0.0f)), y = xsimd::select(finite, s.y, Batch(0.0f));
        return storeEightInside(source, __m256(x), __m256(y), _mm256_castps_si256(__m256(finite)), out);
    }
#endif
    return false;
}

// The frame's pixels of one row, a vector's lanes at a time from its first column on:
// placesOf(i) answers the source places of the pixels from the row's i-th on; out is the first
// one's pixel.
template <class A, typename PlacesOf>
VD_INLINE void sampleRow(const Geometry& g, const FragmentSampler& source, std::uint8_t* out, int count,
                         PlacesOf placesOf) {
    constexpr int kLanes = int(xsimd::batch<float, A>::size);
    static_assert(kLanes % 4 == 0, "the sampler reads four places a call");
    for (int i = 0; i < count; i += kLanes) {
        Places<A> s = placesOf(i);
        if (g.wrap) {
            s = {wrapInto(s.x, g.left, g.width), wrapInto(s.y, g.top, g.height)};
        } else {
            s = {clampInto(s.x, g.left + 0.5f, g.right - 0.5f), clampInto(s.y, g.top + 0.5f, g.bottom - 0.5f)};
        }
        const bool whole = count - i >= kLanes;
        std::uint8_t last[4 * kLanes];
        std::uint8_t* to = whole ? out + 4 * i : last;
        if (!drawnInside<A>(source, s, to)) {
            alignas(64) float xs[kLanes], ys[kLanes];
            s.x.store_aligned(xs);
            s.y.store_aligned(ys);
            for (int k = 0; k < kLanes; k += 4) {
                Float4 x, y;
                std::memcpy(&x, xs + k, sizeof x);
                std::memcpy(&y, ys + k, sizeof y);
                drawFour(source, x, y, to + 4 * k);
            }
        }
        if (!whole) std::memcpy(out + 4 * i, last, std::size_t(count - i) * 4);
    }
}

// Columns from .. to - 1 of one frame row, out at the row's first pixel; a run of a turning kind
// also draws the columns mirrorFrom .. mirrorTo - 1 with its turns.
template <Kind K, class A>
void drawRun(const Geometry& g, const FragmentSampler& source, int row, std::uint8_t* out, int from, int to,
             int mirrorFrom, int mirrorTo, int axis) {
    using Batch = xsimd::batch<float, A>;
    const Batch steps = centreSteps<A>(), py(float(row) + 0.5f);
    const auto load = [](const float* at) { return Batch::load_unaligned(at); };
    alignas(64) float a[kRunColumns + kScratchPadding], b[kRunColumns + kScratchPadding];
    // Columns from start on: placesOf(i) answers the places of the pixels from the i-th on.
    const auto sample = [&](int start, int end, auto placesOf) {
        sampleRow<A>(g, source, out + std::int64_t(start) * 4, end - start, placesOf);
    };
    if constexpr (K == table) {
        const Batch shift(g.rowOffsets[std::size_t(row - int(g.top))]);
        const float* shifts = g.columnOffsets + (from - int(g.left));
        sample(from, to, [&](int i) { return Places<A>{float(from + i) + steps - shift, py - load(shifts + i)}; });
    } else if constexpr (K == displace) {
        displacedPlaces<A>(g, row, from, to, a, b);
        // The last vector's lanes past the run read defined places, whose pixels are dropped.
        std::fill_n(a + (to - from), kScratchPadding, 0.0f);
        std::fill_n(b + (to - from), kScratchPadding, 0.0f);
        sample(from, to, [&](int i) { return Places<A>{load(a + i), load(b + i)}; });
    } else if constexpr (K == polar) {
        const float reach = std::hypot(g.width, g.height) / 2;
        const Batch dy = py - g.cy;
        sample(from, to, [&](int i) {
            const Batch px = float(from + i) + steps;
            if (g.mode == 0) {
                const Batch dx = px - g.cx;
                Batch angle = xsimd::atan2(dx, -dy);
                angle = xsimd::select(angle < Batch(0.0f), angle + 2 * kPi, angle);
                return Places<A>{g.left + angle / (2 * kPi) * g.width,
                                 g.top + xsimd::sqrt(dx * dx + dy * dy) / reach * g.height};
            }
            const Batch angle = (px - g.left) / g.width * 2.0f * kPi;
            const Batch r = (py - g.top) / g.height * reach;
            return Places<A>{g.cx + r * xsimd::sin(angle), g.cy - r * xsimd::cos(angle)};
        });
    } else {
        const float dy = float(row) + 0.5f - g.cy;
        const auto turnedPlaces = [&](int start, const float* as, const float* bs) {
            return [&, start, as, bs](int i) {
                const Batch dx = float(start + i) + steps - g.cx, ta = load(as + i);
                if constexpr (K == spherize)
                    return Places<A>{g.mode == 2 ? dx + g.cx : g.cx + dx * ta, g.mode == 1 ? py : g.cy + dy * ta};
                const Batch tb = load(bs + i);
                return Places<A>{g.cx + ta * dx - tb * dy, g.cy + tb * dx + ta * dy};
            };
        };
        turnsOf<K, A>(g, dy, from, to, a, b);
        sample(from, to, turnedPlaces(from, a, b));
        if (mirrorTo > mirrorFrom) {
            alignas(64) float ma[kRunColumns + kScratchPadding], mb[kRunColumns + kScratchPadding];
            for (int column = mirrorFrom; column < mirrorTo; ++column) {
                ma[column - mirrorFrom] = a[axis - column - from];
                mb[column - mirrorFrom] = b[axis - column - from];
            }
            std::fill_n(ma + (mirrorTo - mirrorFrom), kScratchPadding, 1.0f);
            std::fill_n(mb + (mirrorTo - mirrorFrom), kScratchPadding, 0.0f);
            sample(mirrorFrom, mirrorTo, turnedPlaces(mirrorFrom, ma, mb));
        }
    }
}

template <Kind K, class A>
void drawRows(const Geometry& g, const FragmentSampler& source, const Band& band) {
    const int width = source.width, first = int(g.left), end = int(g.right);
    const auto line = [&](int y) { return band.rows + std::int64_t(y - band.start) * width * 4; };
    // Outside the frame the program keeps each pixel.
    for (int y = band.start; y < band.end; ++y) {
        std::uint8_t* out = line(y);
        const std::uint8_t* in = source.bits + std::int64_t(y) * source.bytesPerLine;
        if (y < int(g.top) || y >= int(g.bottom)) {
            std::memcpy(out, in, std::size_t(width) * 4);
            continue;
        }
        std::memcpy(out, in, std::size_t(first) * 4);
        std::memcpy(out + std::int64_t(end) * 4, in + std::int64_t(end) * 4, std::size_t(width - end) * 4);
    }
    const int top = std::max(band.start, int(g.top)), bottom = std::min(band.end, int(g.bottom));
    constexpr bool turning = K == twirl || K == pinch || K == spherize || K == zigzag;
    const Mirror mirror = turning ? mirrorOf(g) : Mirror{0, end, end};
    forEachRun(g, mirror, [&](int from, int to, int mirrorFrom, int mirrorTo) {
        for (int y = top; y < bottom; ++y)
            drawRun<K, A>(g, source, y, line(y), from, to, mirrorFrom, mirrorTo, mirror.axis);
    });
}

// The band's rows of the mapping kind, on the lanes of architecture A.
template <class A>
void drawBand(Kind kind, const Geometry& g, const FragmentSampler& source, const Band& band) {
    switch (kind) {
        case twirl:
            return drawRows<twirl, A>(g, source, band);
        case pinch:
            return drawRows<pinch, A>(g, source, band);
        case spherize:
            return drawRows<spherize, A>(g, source, band);
        case zigzag:
            return drawRows<zigzag, A>(g, source, band);
        case polar:
            return drawRows<polar, A>(g, source, band);
        case displace:
            return drawRows<displace, A>(g, source, band);
        case table:
            break;
    }
    drawRows<table, A>(g, source, band);
}

// drawBand on AVX2's lanes (distort_rows_avx2.cpp); only where kernels::useAvx2() answers true.
void drawBandAvx2(Kind kind, const Geometry& g, const FragmentSampler& source, const Band& band);

}  // namespace vd::distort_rows
