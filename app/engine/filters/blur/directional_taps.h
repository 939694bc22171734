// The two-tap directional program's arithmetic for taps along a straight line, shared by the row
// kernels that draw its pictures to the bit: where each tap lands on an axis depends on that axis
// alone, so places are worked once a column and once a row, and each pixel is two bilinear reads
// from them on four lanes.
#pragma once

#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/kernels/simd.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace vd::directional_taps {

inline constexpr float kUnit = 1.0f / 255.0f;

// Rows of packed RGBA, the first being image row first; reads clamp to the image, as a sampler's do.
struct Rows {
    std::uint8_t* bytes;
    int first;
    int width;
    int height;

    std::uint8_t* row(int y) const { return bytes + qsizetype(std::clamp(y, 0, height - 1) - first) * width * 4; }
    const std::uint8_t* texel(int x, int y) const { return row(y) + qsizetype(std::clamp(x, 0, width - 1)) * 4; }
};

// Where a tap lands on one axis: the texel before it and the fraction towards the next.
struct Place {
    int index = 0;
    float fraction = 0;
};

// The place of pixel i's tap moved by offset (the program's t times the direction's component)
// on an axis of size pixels: its pixel centre moved, normalised and scaled back by the sampler,
// less half a pixel.
inline Place placeOf(int i, float offset, int size) {
    const float at = (float(i + 0.5) + offset) / float(size) * float(size) - 0.5f;
    return {kernels::floorToIndex(at), at - std::floor(at)};
}

using Lanes = kernels::Float4;

// A pixel's four bytes in 0..1, as a sampler's texel read gives them.
inline Lanes lanesAt(const std::uint8_t* p) {
    return kernels::floatsOfBytes(p) * kUnit;
}

inline Lanes texelLanes(const Rows& rows, int x, int y) {
    return lanesAt(rows.texel(x, y));
}

// A linear sampler's read at places (x, y), in its own arithmetic.
inline Lanes sampleAt(const Rows& rows, Place x, Place y) {
    const Lanes a = texelLanes(rows, x.index, y.index), b = texelLanes(rows, x.index + 1, y.index);
    const Lanes c = texelLanes(rows, x.index, y.index + 1), d = texelLanes(rows, x.index + 1, y.index + 1);
    const Lanes top = a + (b - a) * x.fraction;
    const Lanes bottom = c + (d - c) * x.fraction;
    return top + (bottom - top) * y.fraction;
}

// The row shader's store of a premultiplied value.
inline std::uint8_t stored(float unit) {
    return kernels::toByte(std::clamp(unit, 0.0f, 1.0f));
}

// The program's store of a value: what stored() answers, in a form the vectoriser takes.
inline std::uint8_t storedLane(float unit) {
    const float held = std::min(std::max(unit, 0.0f), 1.0f);
    return std::uint8_t(std::int32_t(std::min(held * 255.0f + 0.5f, 255.0f)));
}

// A row of premultiplied colours held to their alpha, as the row shader stores them.
inline void capByAlpha(std::uint8_t* row, int width) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
        __m128i alpha = _mm_srli_epi32(pixels, 24);
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
        alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), _mm_min_epu8(pixels, alpha));
    }
#endif
    for (; x < width; ++x)
        for (int c = 0; c < 3; ++c) row[4 * x + c] = std::min(row[4 * x + c], row[4 * x + 3]);
}

// The row shader's store of the program's premultiplied colour: each lane as stored() rounds it,
// the colour held to the alpha.
inline void storeLanes(Lanes colour, std::uint8_t* out) {
#ifdef __SSE2__
    const __m128 unit = _mm_min_ps(_mm_max_ps(__m128(colour), _mm_setzero_ps()), _mm_set1_ps(1.0f));
    const __m128 level =
        _mm_min_ps(_mm_add_ps(_mm_mul_ps(unit, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)), _mm_set1_ps(255.0f));
    const __m128i words = _mm_packs_epi32(_mm_cvttps_epi32(level), _mm_setzero_si128());
    const __m128i bytes = _mm_packus_epi16(words, words);
    __m128i alpha = _mm_srli_epi32(bytes, 24);
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 8));
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    const std::int32_t held = _mm_cvtsi128_si32(_mm_min_epu8(bytes, alpha));
    std::memcpy(out, &held, sizeof held);
#else
    out[3] = stored(colour[3]);
    for (int c = 0; c < 3; ++c) out[c] = std::min(stored(colour[c]), out[3]);
#endif
}

#if VD_HAVE_AVX2_PATH
// Eight bytes from p in 0..1, as a sampler's texel reads give them.
VD_AVX2_EXACT inline __m256 unitsAt(const std::uint8_t* p) {
    const __m256i levels = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm256_mul_ps(_mm256_cvtepi32_ps(levels), _mm256_set1_ps(kUnit));
}

// storedLane on 32 values, eight to a vector, into out: its clamps as min and max (no value is
// NaN), its truncation, and saturating packs that leave levels in 0..255 as they are.
VD_AVX2_EXACT inline void storeUnits32(const __m256 (&units)[4], std::uint8_t* out) {
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), top = _mm256_set1_ps(255.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    __m256i levels[4];
    for (int j = 0; j < 4; ++j) {
        const __m256 held = _mm256_min_ps(_mm256_max_ps(units[j], zero), one);
        levels[j] = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_add_ps(_mm256_mul_ps(held, top), half), top));
    }
    const __m256i words =
        _mm256_packus_epi16(_mm256_packus_epi32(levels[0], levels[1]), _mm256_packus_epi32(levels[2], levels[3]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permutevar8x32_epi32(words, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}
#endif

// A pixel as the program draws it: the mean of its taps at places (xa, ya) and (xb, yb).
inline void programPixel(const Rows& rows, Place xa, Place ya, Place xb, Place yb, std::uint8_t* out) {
    const Lanes zero{0, 0, 0, 0};
    storeLanes((zero + sampleAt(rows, xa, ya) + sampleAt(rows, xb, yb)) * 0.5f, out);
}

}  // namespace vd::directional_taps
