// The colour writes of the pixel generators into premultiplied RGBA bytes. Quotients drop
// their remainders and roundings take halves away from zero, so equal inputs give equal bytes.
#pragma once

#include "framework/values/argb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vd::gen {

// round(v) for 0 <= v < 2^62, halves up, exactly; no library call and no branch, since noise
// makes every branch on the value a coin toss.
inline double roundNonNegative(double v) {
    const auto whole = static_cast<double>(static_cast<int64_t>(v));
    return whole + static_cast<double>(v - whole >= 0.5);
}

// round(v) clamped to 0..255; NaN gives 0.
inline uint8_t roundByte(double v) {
#ifdef __SSE2__
    // maxsd answers its second operand when the first is NaN.
    v = _mm_cvtsd_f64(_mm_min_sd(_mm_max_sd(_mm_set_sd(v), _mm_setzero_pd()), _mm_set_sd(255.0)));
#else
    v = v > 0.0 ? v : 0.0;
    v = v < 255.0 ? v : 255.0;
#endif
    const auto whole = static_cast<int>(v);
    return static_cast<uint8_t>(whole + static_cast<int>(v - whole >= 0.5));
}

// v clamped to [lo, hi]; NaN gives lo.
inline double clampUnit(double v, double lo = 0.0, double hi = 1.0) {
    return v > lo ? (v < hi ? v : hi) : lo;
}

inline void writeStraight(uint8_t* px, int a, int r, int g, int b) {
    if (a == 255) {
        px[0] = uint8_t(r), px[1] = uint8_t(g), px[2] = uint8_t(b), px[3] = 255;
    } else {
        px[0] = uint8_t(r * a / 255), px[1] = uint8_t(g * a / 255), px[2] = uint8_t(b * a / 255), px[3] = uint8_t(a);
    }
}

inline void writePremultipliedArgb(uint8_t* px, uint32_t c) {
    writeStraight(px, argbAlpha(c), argbRed(c), argbGreen(c), argbBlue(c));
}

// The blend of c0 and c1 at t (clamped to [0, 1]), written premultiplied.
inline void writeLerpArgb(uint8_t* px, uint32_t c0, uint32_t c1, double t) {
    t = clampUnit(t);
    const auto mix = [t](int e0, int e1) { return int(roundNonNegative(e0 + (e1 - e0) * t)); };
    writeStraight(px, mix(argbAlpha(c0), argbAlpha(c1)), mix(argbRed(c0), argbRed(c1)),
                  mix(argbGreen(c0), argbGreen(c1)), mix(argbBlue(c0), argbBlue(c1)));
}

// Source-over of the opaque colour (r, g, b) at coverage k onto a premultiplied pixel.
inline void over(uint8_t* px, int r, int g, int b, double k) {
    if (!(k > 0.0)) return;
    k = std::min(k, 1.0);
    const double keep = 1.0 - k;
    px[0] = roundByte(r * k + px[0] * keep);
    px[1] = roundByte(g * k + px[1] * keep);
    px[2] = roundByte(b * k + px[2] * keep);
    px[3] = roundByte(255.0 * k + px[3] * keep);
}

// The light colour (r, g, b) at alpha a: nothing at 0, premultiplied otherwise.
inline void writeLight(uint8_t* px, int r, int g, int b, int a) {
    if (a > 0) writeStraight(px, a, r, g, b);
}

}  // namespace vd::gen
