#include "engine/adjustment/image_adjustments_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/simd.h"
#include "engine/adjustment/adjustment_uniforms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#if VD_HAVE_AVX2_PATH
#include <immintrin.h>
#endif

namespace vd {
namespace {

namespace slot = adjust_slot;
using kernels::Float4;

constexpr int kMaxSpan = 256;
constexpr float kOn = 1e-6f;

// One row's pixels as separate channel arrays, straight (not premultiplied) colour.
struct Span {
    int n = 0;
    float u[kMaxSpan], v[kMaxSpan], x[kMaxSpan], y[kMaxSpan];
    float r[kMaxSpan], g[kMaxSpan], b[kMaxSpan], a[kMaxSpan];
    // The source's straight colour before grading and two local averages of it, for the
    // detail blocks.
    float r0[kMaxSpan], g0[kMaxSpan], b0[kMaxSpan];
    float rNear[kMaxSpan], gNear[kMaxSpan], bNear[kMaxSpan];
    float rWide[kMaxSpan], gWide[kMaxSpan], bWide[kMaxSpan];
};

// Clamped to 0..1, and 0 for NaN: colours reach index arithmetic through this.
VD_INLINE float unit(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;
}
VD_INLINE float luma(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}
VD_INLINE float smooth01(float e0, float e1, float t) {
    const float s = std::clamp((t - e0) / std::max(e1 - e0, 1e-6f), 0.0f, 1.0f);
    return s * s * (3 - 2 * s);
}
VD_INLINE float mix(float a, float b, float t) {
    return a + (b - a) * t;
}
// std::fmod(x, m) for m > 0, without the library call where x lies within (-m, 3m), as hues do;
// there x - m and x - 2m are exact (Sterbenz), as fmod's answer always is.
float remainderOf(float x, float m) {
    if (x > -m && x < m) return x;
    if (x >= m && x < 2 * m) return x - m;
    if (x >= 2 * m && x < 3 * m) return x - 2 * m;
    return std::fmod(x, m);
}

Float4 straight(Float4 p) {
    if (p[3] > 0)
        for (int c = 0; c < 3; ++c) p[c] = std::min(1.0f, p[c] / p[3]);
    return p;
}

// ---- Fetch: the source with chromatic aberration and lens blur ----

// The source picture with the sizes its lookups scale by, as floats.
struct Texture {
    const std::uint8_t* bits;
    std::int64_t bytesPerLine;
    int width, height;
    float fw, fh, lastX, lastY;
    bool empty;

    explicit Texture(const FragmentSampler& s)
        : bits(s.bits),
          bytesPerLine(s.bytesPerLine),
          width(s.width),
          height(s.height),
          fw(float(s.width)),
          fh(float(s.height)),
          lastX(float(s.width - 1)),
          lastY(float(s.height - 1)),
          empty(s.width <= 0 || s.height <= 0) {}
};

// What the fetch blocks work out once per call rather than per tap.
struct FetchConstants {
    float caCos = 1, caSin = 0;
    float tiltCos = 1, tiltSin = 0;
    float shorterSide = 0;
    float wideRadius = 3;
};

FetchConstants fetchConstants(const float* k, const Texture& src) {
    FetchConstants f;
    f.caCos = std::cos(k[slot::caAngle]);
    f.caSin = std::sin(k[slot::caAngle]);
    f.tiltCos = std::cos(k[slot::bokehTilt]);
    f.tiltSin = std::sin(k[slot::bokehTilt]);
    f.shorterSide = float(std::min(src.width, src.height));
    f.wideRadius = std::max(3.0f, 0.01f * f.shorterSide);
    return f;
}

// The source between texels at normalised (u, v), edges clamped, premultiplied RGBA in 0..1;
// transparent at non-finite coordinates. The sampler's own lookup, inlined with the four
// channels side by side: the fetch blocks take dozens of these a pixel.
VD_INLINE Float4 bilinear(const Texture& src, float u, float v) {
    if (!(std::isfinite(u) && std::isfinite(v)) || src.empty) return Float4{};
    const float fx = std::clamp(u * src.fw - 0.5f, 0.0f, src.lastX);
    const float fy = std::clamp(v * src.fh - 0.5f, 0.0f, src.lastY);
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
    const float tx = fx - float(x0), ty = fy - float(y0);
    const std::uint8_t* row0 = src.bits + std::int64_t(y0) * src.bytesPerLine;
    const std::uint8_t* row1 = src.bits + std::int64_t(y1) * src.bytesPerLine;
    const Float4 a = kernels::floatsOfBytes(row0 + 4 * x0), b = kernels::floatsOfBytes(row0 + 4 * x1);
    const Float4 c = kernels::floatsOfBytes(row1 + 4 * x0), d = kernels::floatsOfBytes(row1 + 4 * x1);
    const float wa = (1 - tx) * (1 - ty), wb = tx * (1 - ty), wc = (1 - tx) * ty, wd = tx * ty;
    return (wa * a + wb * b + wc * c + wd * d) * (1.0f / 255.0f);
}

// The lens blur's radius at (u, v) in source texels: zero inside the focus band through the
// focus point at the tilt, growing outside it.
float bokehRadiusAt(const float* k, const FetchConstants& f, float u, float v) {
    const float radius = k[slot::bokehRadius];
    if (radius <= kOn) return 0;
    const float dx = u - k[slot::bokehFocusX], dy = v - k[slot::bokehFocusY];
    const float across = std::abs(-f.tiltSin * dx + f.tiltCos * dy);
    const float half = k[slot::bokehFocusArea] * 0.5f;
    return smooth01(half, half + 0.3f, across) * radius * 0.04f * f.shorterSide;
}

// One tap of the golden-angle disc at unit radius.
struct DiscTap {
    float rho, cosine, sine;
};
constexpr int kMinDiscTaps = 6, kMaxDiscTaps = 16;

// The disc's taps for every tap count the lens blur uses, worked out once.
const DiscTap* discTaps(int taps) {
    static const auto table = [] {
        std::array<std::array<DiscTap, kMaxDiscTaps>, kMaxDiscTaps + 1> t{};
        for (int n = kMinDiscTaps; n <= kMaxDiscTaps; ++n)
            for (int i = 0; i < n; ++i) {
                const float angle = 2.39996323f * i;
                t[n][i] = {std::sqrt((i + 0.5f) / float(n)), std::cos(angle), std::sin(angle)};
            }
        return t;
    }();
    return table[taps].data();
}

Float4 lensBlurred(const Texture& src, float u, float v, float radiusTexels) {
    // A golden-angle disc, denser for larger discs; brighter samples weigh more, as
    // out-of-focus highlights do.
    const int taps = std::clamp(int(radiusTexels), kMinDiscTaps, kMaxDiscTaps);
    const DiscTap* disc = discTaps(taps);
    Float4 sum{};
    float weightSum = 0;
    for (int i = 0; i < taps; ++i) {
        const float rho = disc[i].rho * radiusTexels;
        const Float4 p = bilinear(src, u + rho * disc[i].cosine / src.fw, v + rho * disc[i].sine / src.fh);
        const float bright = p[3] > 0 ? luma(p[0], p[1], p[2]) / p[3] : 0;
        const float w = 1 + 3 * bright * bright * bright * bright;
        sum += w * p;
        weightSum += w;
    }
    return sum / weightSum;
}

Float4 sampleSource(const float* k, const FetchConstants& f, const Texture& src, float u, float v) {
    const float radius = bokehRadiusAt(k, f, u, v);
    return radius >= 0.5f ? lensBlurred(src, u, v, radius) : bilinear(src, u, v);
}

// The chromatic aberration's fringe at one pixel: red read outwards and blue inwards along a
// direction mixed between the fixed angle and the radial one, samples spread between the centre
// and the full offset, summed.
struct Fringe {
    float red = 0, redAlpha = 0, blue = 0, blueAlpha = 0;
};

int fringeSamples(const float* k) {
    return int(std::clamp(k[slot::caSamples], 3.0f, 24.0f));
}

Fringe fringeAt(const float* k, const FetchConstants& f, const Texture& src, float u, float v) {
    const float amount = k[slot::aberration] * 0.01f;
    const float dx = u - 0.5f, dy = v - 0.5f, distance = std::sqrt(dx * dx + dy * dy);
    const float radialShare = k[slot::caRadial];
    float ox = mix(f.caCos, distance > 0 ? dx / distance : 0, radialShare);
    float oy = mix(f.caSin, distance > 0 ? dy / distance : 0, radialShare);
    const float reach = amount * mix(1.0f, distance * 2, radialShare);
    ox *= reach;
    oy *= reach;
    const int samples = fringeSamples(k);
    Fringe sum;
    for (int i = 0; i < samples; ++i) {
        const float t = float(i + 1) / samples;
        // The fringe is read from the sharp source: a lens blur under it would multiply the taps.
        const Float4 outward = bilinear(src, u - ox * t, v - oy * t);
        const Float4 inward = bilinear(src, u + ox * t, v + oy * t);
        sum.red += outward[0];
        sum.redAlpha += outward[3];
        sum.blue += inward[2];
        sum.blueAlpha += inward[3];
    }
    return sum;
}

// The source with red and blue taken from the fringe.
Float4 aberrated(const float* k, Float4 centre, const Fringe& fringe) {
    const int samples = fringeSamples(k);
    centre[0] = fringe.red / samples;
    centre[2] = fringe.blue / samples;
    centre[3] = std::max({centre[3], fringe.redAlpha / samples, fringe.blueAlpha / samples});
    centre[0] = std::min(centre[0], centre[3]);
    centre[2] = std::min(centre[2], centre[3]);
    return centre;
}

// The mean of four diagonal taps at the radius (source texels) around (u, v), straight colour:
// each bilinear tap already averages four texels, so the four cover a 4 x 4 neighbourhood.
Float4 ringMean(const Texture& src, float u, float v, float radius) {
    const float du = radius / src.fw, dv = radius / src.fh;
    const Float4 sum = bilinear(src, u + du, v + dv) + bilinear(src, u - du, v + dv) + bilinear(src, u + du, v - dv) +
                       bilinear(src, u - du, v - dv);
    return straight(sum * 0.25f);
}

bool needsNear(const float* k) {
    return std::abs(k[slot::sharpness]) > kOn || std::abs(k[slot::texture]) > kOn;
}
bool needsWide(const float* k) {
    return std::abs(k[slot::clarity]) > kOn || std::abs(k[slot::dehaze]) > kOn;
}

// The fetch's fixed taps (the fringe and the two ring means) of a span, before its pixels are
// put together.
struct SpanTaps {
    Float4 centre[kMaxSpan];
    Fringe fringe[kMaxSpan];
};

void ringMeansInto(const Texture& src, const Span& s, int from, float radius, float* r, float* g, float* b) {
    for (int i = from; i < s.n; ++i) {
        const Float4 m = ringMean(src, s.u[i], s.v[i], radius);
        r[i] = m[0], g[i] = m[1], b[i] = m[2];
    }
}

#if VD_HAVE_AVX2_PATH
// The fixed taps of eight pixels side by side, with the very float operations of the one-pixel
// code above lane by lane (no fused multiply-add), so the bytes are the same on every CPU; the
// texels are gathered.
namespace lanes {

typedef float F8 __attribute__((vector_size(32)));
typedef std::int32_t I8 __attribute__((vector_size(32)));

struct Rgba8 {
    F8 r, g, b, a;
};

VD_AVX2_EXACT inline F8 splat(float value) {
    return F8{} + value;
}

// unit() lane by lane.
VD_AVX2_EXACT inline F8 unit8(F8 v) {
    return v > 0.0f ? (v < 1.0f ? v : splat(1)) : splat(0);
}

VD_AVX2_EXACT inline F8 load8(const float* values) {
    F8 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

VD_AVX2_EXACT inline I8 load8i(const int* values) {
    I8 v;
    std::memcpy(&v, values, sizeof v);
    return v;
}

VD_AVX2_EXACT inline void store8(float* values, F8 v) {
    std::memcpy(values, &v, sizeof v);
}

// std::clamp(value, 0, high) lane by lane.
VD_AVX2_EXACT inline F8 clampTo(F8 value, float high) {
    const F8 zero = splat(0), top = splat(high);
    return value < zero ? zero : (top < value ? top : value);
}

VD_AVX2_EXACT inline F8 channel(I8 texels, int shift) {
    return __builtin_convertvector((texels >> shift) & 0xFF, F8);
}

VD_AVX2_EXACT inline I8 gather(const Texture& src, I8 x, I8 y) {
    const I8 index = y * int(src.bytesPerLine / 4) + x;
    return I8(_mm256_i32gather_epi32(reinterpret_cast<const int*>(src.bits), __m256i(index), 4));
}

// gather(src, x, y) and gather(src, x + 1, y), x and x + 1 clamped to the row: each pair read as
// one 64-bit element where no lane is clamped, half the elements of two gathers.
VD_AVX2_EXACT inline void texelPairs(const Texture& src, I8 x, I8 y, I8& first, I8& second) {
    const I8 inside = (x >= 0) & (x < src.width - 1);
    const __m256i in = __m256i(inside);
    if (!_mm256_testc_si256(in, _mm256_set1_epi32(-1))) {
        const I8 low = x < 0 ? 0 : (x > src.width - 1 ? src.width - 1 : x);
        const I8 next = x + 1 < 0 ? 0 : (x + 1 > src.width - 1 ? src.width - 1 : x + 1);
        first = gather(src, low, y), second = gather(src, next, y);
        return;
    }
    const __m256i index = __m256i(y * int(src.bytesPerLine / 4) + x);
    const auto* base = reinterpret_cast<const long long*>(src.bits);
    const __m256i lanes0to3 = _mm256_i32gather_epi64(base, _mm256_castsi256_si128(index), 4);
    const __m256i lanes4to7 = _mm256_i32gather_epi64(base, _mm256_extracti128_si256(index, 1), 4);
    const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i low = _mm256_permutevar8x32_epi32(lanes0to3, split);
    const __m256i high = _mm256_permutevar8x32_epi32(lanes4to7, split);
    first = I8(_mm256_permute2x128_si256(low, high, 0x20));
    second = I8(_mm256_permute2x128_si256(low, high, 0x31));
}

// The texels of gather(src, x, y) picked from a window of sixteen loaded from row.
VD_AVX2_EXACT inline I8 picked(const std::uint8_t* row, I8 index) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 32));
    const __m256i i = __m256i(index);
    return I8(_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, i), _mm256_permutevar8x32_epi32(high, i),
                                 _mm256_cmpgt_epi32(i, _mm256_set1_epi32(7))));
}

// The four corner texels of eight taps when they lie on one pair of rows within sixteen texels
// of each other, as the taps of neighbouring pixels mostly do: two loads a row and a pick
// instead of a gather each, with the very texels the gathers read. False, with nothing read,
// otherwise.
VD_AVX2_EXACT inline bool fromRows(const Texture& src, I8 x0, I8 x1, I8 y0, I8 y1, I8& a, I8& b, I8& c, I8& d) {
    constexpr int kWindow = 16;
    if (src.width < kWindow) return false;
    const int base = std::max(0, std::min(x0[0] - 1, src.width - kWindow));
    const I8 first = x0 - base, second = x1 - base;
    const __m256i outside = __m256i((first | second) & ~(kWindow - 1)) | __m256i(y0 ^ y0[0]);
    if (!_mm256_testz_si256(outside, outside)) return false;
    const std::uint8_t* row0 = src.bits + std::int64_t(y0[0]) * src.bytesPerLine + 4 * std::int64_t(base);
    const std::uint8_t* row1 = src.bits + std::int64_t(y1[0]) * src.bytesPerLine + 4 * std::int64_t(base);
    a = picked(row0, first), b = picked(row0, second), c = picked(row1, first), d = picked(row1, second);
    return true;
}

VD_AVX2_EXACT inline F8 weighed(F8 wa, I8 a, F8 wb, I8 b, F8 wc, I8 c, F8 wd, I8 d, int shift, I8 finite) {
    const F8 value =
        (wa * channel(a, shift) + wb * channel(b, shift) + wc * channel(c, shift) + wd * channel(d, shift)) *
        (1.0f / 255.0f);
    return finite ? value : splat(0);
}

VD_AVX2_EXACT VD_INLINE Rgba8 bilinear8(const Texture& src, F8 u, F8 v) {
    const I8 finite = (u - u == 0) & (v - v == 0);
    u = finite ? u : splat(0);
    v = finite ? v : splat(0);
    const F8 fx = clampTo(u * src.fw - 0.5f, src.lastX), fy = clampTo(v * src.fh - 0.5f, src.lastY);
    const I8 x0 = __builtin_convertvector(fx, I8), y0 = __builtin_convertvector(fy, I8);
    const I8 x1 = x0 + 1 < src.width - 1 ? x0 + 1 : src.width - 1;
    const I8 y1 = y0 + 1 < src.height - 1 ? y0 + 1 : src.height - 1;
    const F8 tx = fx - __builtin_convertvector(x0, F8), ty = fy - __builtin_convertvector(y0, F8);
    I8 a, b, c, d;
    if (!fromRows(src, x0, x1, y0, y1, a, b, c, d)) {
        texelPairs(src, x0, y0, a, b);
        texelPairs(src, x0, y1, c, d);
    }
    const F8 wa = (1.0f - tx) * (1.0f - ty), wb = tx * (1.0f - ty), wc = (1.0f - tx) * ty, wd = tx * ty;
    return {weighed(wa, a, wb, b, wc, c, wd, d, 0, finite), weighed(wa, a, wb, b, wc, c, wd, d, 8, finite),
            weighed(wa, a, wb, b, wc, c, wd, d, 16, finite), weighed(wa, a, wb, b, wc, c, wd, d, 24, finite)};
}

// The scalar straight() lane by lane: each channel over alpha, at most 1, where alpha > 0.
VD_AVX2_EXACT inline F8 straightened(F8 mean, F8 alpha) {
    const F8 ratio = mean / alpha;
    return alpha > 0.0f ? (ratio < 1.0f ? ratio : splat(1)) : mean;
}

VD_AVX2_EXACT void fringes(const float* k, const FetchConstants& f, const Texture& src, const Span& s, int count,
                           Fringe* out) {
    const float amount = k[slot::aberration] * 0.01f, radialShare = k[slot::caRadial];
    const int samples = fringeSamples(k);
    for (int i = 0; i + 8 <= count; i += 8) {
        const F8 u = load8(s.u + i), v = load8(s.v + i);
        const F8 dx = u - 0.5f, dy = v - 0.5f;
        const F8 distance = F8(_mm256_sqrt_ps(__m256(dx * dx + dy * dy)));
        const I8 away = distance > 0.0f;
        const F8 towardsX = away ? dx / distance : splat(0), towardsY = away ? dy / distance : splat(0);
        const F8 reach = amount * (1.0f + (distance * 2.0f - 1.0f) * radialShare);
        const F8 ox = (f.caCos + (towardsX - f.caCos) * radialShare) * reach;
        const F8 oy = (f.caSin + (towardsY - f.caSin) * radialShare) * reach;
        F8 red = splat(0), redAlpha = splat(0), blue = splat(0), blueAlpha = splat(0);
        for (int j = 0; j < samples; ++j) {
            const float t = float(j + 1) / samples;
            const Rgba8 outward = bilinear8(src, u - ox * t, v - oy * t);
            const Rgba8 inward = bilinear8(src, u + ox * t, v + oy * t);
            red += outward.r;
            redAlpha += outward.a;
            blue += inward.b;
            blueAlpha += inward.a;
        }
        for (int l = 0; l < 8; ++l) out[i + l] = {red[l], redAlpha[l], blue[l], blueAlpha[l]};
    }
}

VD_AVX2_EXACT void ringMeans(const Texture& src, const Span& s, int count, float radius, float* r, float* g, float* b) {
    const float du = radius / src.fw, dv = radius / src.fh;
    for (int i = 0; i + 8 <= count; i += 8) {
        const F8 u = load8(s.u + i), v = load8(s.v + i);
        const Rgba8 p = bilinear8(src, u + du, v + dv), q = bilinear8(src, u - du, v + dv);
        const Rgba8 m = bilinear8(src, u + du, v - dv), n = bilinear8(src, u - du, v - dv);
        const F8 alpha = (p.a + q.a + m.a + n.a) * 0.25f;
        store8(r + i, straightened((p.r + q.r + m.r + n.r) * 0.25f, alpha));
        store8(g + i, straightened((p.g + q.g + m.g + n.g) * 0.25f, alpha));
        store8(b + i, straightened((p.b + q.b + m.b + n.b) * 0.25f, alpha));
    }
}

// bokehRadiusAt() lane by lane.
VD_AVX2_EXACT inline F8 bokehRadii(const float* k, const FetchConstants& f, F8 u, F8 v) {
    const float radius = k[slot::bokehRadius];
    if (radius <= kOn) return splat(0);
    const F8 dx = u - k[slot::bokehFocusX], dy = v - k[slot::bokehFocusY];
    const F8 turned = -f.tiltSin * dx + f.tiltCos * dy;
    const F8 across = turned < 0.0f ? -turned : turned;
    const float half = k[slot::bokehFocusArea] * 0.5f, edge = half + 0.3f;
    const F8 share = clampTo((across - half) / std::max(edge - half, 1e-6f), 1);
    return share * share * (3.0f - 2.0f * share) * radius * 0.04f * f.shorterSide;
}

// The source under eight pixels, lens-blurred where the blur reaches: each lane runs the disc
// of its own tap count, a lane past its count adding nothing (a weight of 0).
VD_AVX2_EXACT void centres(const float* k, const FetchConstants& f, const Texture& src, const Span& s, int count,
                           Float4* out) {
    for (int i = 0; i + 8 <= count; i += 8) {
        const F8 u = load8(s.u + i), v = load8(s.v + i);
        float radii[8];
        store8(radii, bokehRadii(k, f, u, v));
        int taps[8], most = 0;
        for (int l = 0; l < 8; ++l) {
            taps[l] = radii[l] >= 0.5f ? std::clamp(int(radii[l]), kMinDiscTaps, kMaxDiscTaps) : 0;
            most = std::max(most, taps[l]);
        }
        const Rgba8 sharp = bilinear8(src, u, v);
        Rgba8 chosen = sharp;
        if (most > 0) {
            const F8 radius = load8(radii);
            Rgba8 sum{splat(0), splat(0), splat(0), splat(0)};
            F8 weightSum = splat(0);
            // Neighbouring pixels mostly share their disc: its taps are then the same in every lane.
            const bool oneDisc = std::all_of(taps, taps + 8, [&](int n) { return n == taps[0]; });
            for (int t = 0; t < most; ++t) {
                F8 rho, cosine, sine;
                I8 active;
                if (oneDisc) {
                    const DiscTap& tap = discTaps(taps[0])[t];
                    rho = splat(tap.rho), cosine = splat(tap.cosine), sine = splat(tap.sine);
                    active = I8{} - 1;
                } else {
                    for (int l = 0; l < 8; ++l) {
                        const DiscTap& tap = discTaps(taps[l])[t];
                        rho[l] = tap.rho, cosine[l] = tap.cosine, sine[l] = tap.sine;
                        active[l] = t < taps[l] ? -1 : 0;
                    }
                }
                rho = rho * radius;
                const Rgba8 p = bilinear8(src, u + rho * cosine / src.fw, v + rho * sine / src.fh);
                const F8 bright = p.a > 0.0f ? (0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b) / p.a : splat(0);
                const F8 w = active ? 1.0f + 3.0f * bright * bright * bright * bright : splat(0);
                sum.r += w * p.r;
                sum.g += w * p.g;
                sum.b += w * p.b;
                sum.a += w * p.a;
                weightSum += w;
            }
            const I8 blurred = load8i(taps) > 0;
            chosen = {blurred ? sum.r / weightSum : sharp.r, blurred ? sum.g / weightSum : sharp.g,
                      blurred ? sum.b / weightSum : sharp.b, blurred ? sum.a / weightSum : sharp.a};
        }
        for (int l = 0; l < 8; ++l) out[i + l] = Float4{chosen.r[l], chosen.g[l], chosen.b[l], chosen.a[l]};
    }
}

}  // namespace lanes
#endif

// Whether the lanes can gather this texture's texels with 32-bit indices.
bool gathersFrom(const Texture& src) {
#if VD_HAVE_AVX2_PATH
    return kernels::useAvx2() && !src.empty && src.bytesPerLine % 4 == 0 &&
           std::int64_t(src.height) * (src.bytesPerLine / 4) < (std::int64_t(1) << 31);
#else
    return false;
#endif
}

void fetchTaps(const float* k, const FetchConstants& f, const Texture& src, Span& s, SpanTaps& taps) {
    const bool aberration = k[slot::aberration] > kOn, near = needsNear(k), wide = needsWide(k);
    int laned = 0;
#if VD_HAVE_AVX2_PATH
    if (gathersFrom(src)) {
        laned = s.n / 8 * 8;
        lanes::centres(k, f, src, s, laned, taps.centre);
        if (aberration) lanes::fringes(k, f, src, s, laned, taps.fringe);
        if (near) lanes::ringMeans(src, s, laned, 1.0f, s.rNear, s.gNear, s.bNear);
        if (wide) lanes::ringMeans(src, s, laned, f.wideRadius, s.rWide, s.gWide, s.bWide);
    }
#endif
    for (int i = laned; i < s.n; ++i) taps.centre[i] = sampleSource(k, f, src, s.u[i], s.v[i]);
    if (aberration)
        for (int i = laned; i < s.n; ++i) taps.fringe[i] = fringeAt(k, f, src, s.u[i], s.v[i]);
    if (near) ringMeansInto(src, s, laned, 1.0f, s.rNear, s.gNear, s.bNear);
    if (wide) ringMeansInto(src, s, laned, f.wideRadius, s.rWide, s.gWide, s.bWide);
}

VD_INLINE void fetch(const float* k, const FragmentSampler& sampler, Span& s) {
    const Texture src(sampler);
    const bool aberration = k[slot::aberration] > kOn;
    const FetchConstants f = fetchConstants(k, src);
    SpanTaps taps;
    fetchTaps(k, f, src, s, taps);
    for (int i = 0; i < s.n; ++i) {
        const Float4 centre = taps.centre[i];
        const Float4 p = straight(aberration ? aberrated(k, centre, taps.fringe[i]) : centre);
        s.r[i] = s.r0[i] = p[0];
        s.g[i] = s.g0[i] = p[1];
        s.b[i] = s.b0[i] = p[2];
        s.a[i] = p[3];
    }
}

// ---- Tones ----

VD_INLINE void colorMatrix(const float* k, Span& s) {
    const float* m = k + slot::matrix;
    for (int i = 0; i < s.n; ++i) {
        const float r = s.r[i], g = s.g[i], b = s.b[i], a = s.a[i];
        s.r[i] = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4] / 255;
        s.g[i] = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9] / 255;
        s.b[i] = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14] / 255;
    }
}

VD_INLINE void exposureAndTones(const float* k, Span& s) {
    const float gain = std::exp2(std::clamp(k[slot::exposure], -16.0f, 16.0f));
    const float highlights = k[slot::highlights], shadows = k[slot::shadows];
    const float black = -0.15f * k[slot::blacks], white = 1 - 0.15f * k[slot::whites];
    const float span = std::max(white - black, 1e-3f);
    for (int i = 0; i < s.n; ++i) {
        float r = s.r[i] * gain, g = s.g[i] * gain, b = s.b[i] * gain;
        const float l = unit(luma(r, g, b));
        const float lift = 0.3f * (shadows * (1 - smooth01(0, 0.5f, l)) + highlights * smooth01(0.5f, 1, l));
        s.r[i] = (r + lift - black) / span;
        s.g[i] = (g + lift - black) / span;
        s.b[i] = (b + lift - black) / span;
    }
}

VD_INLINE void detail(const float* k, Span& s) {
    const float sharp = k[slot::sharpness], texture = 0.6f * k[slot::texture];
    const float clarity = 0.5f * k[slot::clarity], dehaze = 0.12f * k[slot::dehaze];
    if (needsNear(k))
        for (int i = 0; i < s.n; ++i) {
            const float w = sharp + texture;
            s.r[i] += w * (s.r0[i] - s.rNear[i]);
            s.g[i] += w * (s.g0[i] - s.gNear[i]);
            s.b[i] += w * (s.b0[i] - s.bNear[i]);
        }
    if (!needsWide(k)) return;
    for (int i = 0; i < s.n; ++i) {
        const float l = unit(luma(s.r[i], s.g[i], s.b[i]));
        const float mid = clarity * (1 - std::abs(2 * l - 1));
        const float haze = dehaze * luma(s.rWide[i], s.gWide[i], s.bWide[i]);
        const float keep = 1 / std::max(1 - dehaze, 0.2f);
        s.r[i] = (s.r[i] + mid * (s.r0[i] - s.rWide[i]) - haze) * keep;
        s.g[i] = (s.g[i] + mid * (s.g0[i] - s.gWide[i]) - haze) * keep;
        s.b[i] = (s.b[i] + mid * (s.b0[i] - s.bWide[i]) - haze) * keep;
    }
}

// ---- Colour ----

VD_INLINE void mixerMatrix(const float* k, Span& s) {
    const float* m = k + slot::mixer;
    for (int i = 0; i < s.n; ++i) {
        const float r = s.r[i], g = s.g[i], b = s.b[i];
        s.r[i] = m[0] * r + m[1] * g + m[2] * b;
        s.g[i] = m[3] * r + m[4] * g + m[5] * b;
        s.b[i] = m[6] * r + m[7] * g + m[8] * b;
    }
}

VD_INLINE void shadowTint(const float* k, Span& s) {
    const float tint = k[slot::shadowTint];
    for (int i = 0; i < s.n; ++i) {
        const float w = tint * (1 - smooth01(0, 0.5f, unit(luma(s.r[i], s.g[i], s.b[i]))));
        s.r[i] += 0.05f * w;
        s.g[i] -= 0.1f * w;
        s.b[i] += 0.05f * w;
    }
}

// Hue rotation as feColorMatrix hueRotate and saturation around the same luma as the matrix route.
VD_INLINE void hueAndSaturation(const float* k, Span& s) {
    const float theta = k[slot::hueShift] * 3.14159265f / 180, c = std::cos(theta), sn = std::sin(theta);
    const float h[9] = {
        0.213f + 0.787f * c - 0.213f * sn, 0.715f - 0.715f * c - 0.715f * sn, 0.072f - 0.072f * c + 0.928f * sn,
        0.213f - 0.213f * c + 0.143f * sn, 0.715f + 0.285f * c + 0.140f * sn, 0.072f - 0.072f * c - 0.283f * sn,
        0.213f - 0.213f * c - 0.787f * sn, 0.715f - 0.715f * c + 0.715f * sn, 0.072f + 0.928f * c + 0.072f * sn};
    const float sat = 1 + k[slot::saturation];
    for (int i = 0; i < s.n; ++i) {
        const float r = s.r[i], g = s.g[i], b = s.b[i];
        const float rr = h[0] * r + h[1] * g + h[2] * b, gg = h[3] * r + h[4] * g + h[5] * b,
                    bb = h[6] * r + h[7] * g + h[8] * b;
        const float l = luma(rr, gg, bb);
        s.r[i] = l + (rr - l) * sat;
        s.g[i] = l + (gg - l) * sat;
        s.b[i] = l + (bb - l) * sat;
    }
}

VD_INLINE void vibrance(const float* k, Span& s) {
    const float amount = k[slot::vibrance];
    for (int i = 0; i < s.n; ++i) {
        const float hi = std::max({s.r[i], s.g[i], s.b[i]}), lo = std::min({s.r[i], s.g[i], s.b[i]});
        const float gain = 1 + amount * (1 - std::clamp(hi - lo, 0.0f, 1.0f));
        const float l = luma(s.r[i], s.g[i], s.b[i]);
        s.r[i] = l + (s.r[i] - l) * gain;
        s.g[i] = l + (s.g[i] - l) * gain;
        s.b[i] = l + (s.b[i] - l) * gain;
    }
}

struct Hsl {
    float h, s, l;
};

Hsl toHsl(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b}), l = (hi + lo) / 2, d = hi - lo;
    if (d <= 1e-6f) return {0, 0, l};
    const float s = d / (1 - std::abs(2 * l - 1) + 1e-6f);
    float h = hi == r ? remainderOf((g - b) / d + 6, 6.0f) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return {h * 60, std::min(s, 1.0f), l};
}

void fromHsl(const Hsl& c, float& r, float& g, float& b) {
    const float chroma = (1 - std::abs(2 * c.l - 1)) * c.s, hp = remainderOf(remainderOf(c.h / 60, 6.0f) + 6, 6.0f);
    const float x = chroma * (1 - std::abs(remainderOf(hp, 2.0f) - 1)), m = c.l - chroma / 2;
    const int sector = std::min(5, int(hp));
    const float table[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x},
                               {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
    r = table[sector][0] + m;
    g = table[sector][1] + m;
    b = table[sector][2] + m;
}

// The weights of the eight colour ranges (red, orange, yellow, green, aqua, blue, purple,
// magenta) at a hue: a tent between neighbouring range centres.
void rangeWeights(float hue, float* w) {
    constexpr float kCentres[9] = {0, 30, 60, 120, 180, 240, 270, 300, 360};
    std::fill(w, w + 8, 0.0f);
    hue = remainderOf(hue + 360, 360.0f);
    for (int i = 0; i < 8; ++i)
        if (hue >= kCentres[i] && hue <= kCentres[i + 1]) {
            const float t = (hue - kCentres[i]) / (kCentres[i + 1] - kCentres[i]);
            w[i] += 1 - t;
            w[(i + 1) % 8] += t;
            return;
        }
}

#if VD_HAVE_AVX2_PATH
namespace lanes {

VD_AVX2_EXACT inline F8 max8(F8 a, F8 b) {
    return a < b ? b : a;
}
VD_AVX2_EXACT inline F8 min8(F8 a, F8 b) {
    return b < a ? b : a;
}
VD_AVX2_EXACT inline F8 abs8(F8 v) {
    return F8(I8(v) & 0x7FFFFFFF);
}
// Whether every lane is set.
VD_AVX2_EXACT inline bool allLanes(I8 mask) {
    return _mm256_movemask_ps(__m256(mask)) == 0xFF;
}

// remainderOf for lanes within (-m, 3m), where it needs no library call.
VD_AVX2_EXACT inline F8 remainder8(F8 x, float m) {
    return x > -m && x < m ? x : (x < 2 * m ? x - m : x - 2 * m);
}
VD_AVX2_EXACT inline I8 remainderFits(F8 x, float m) {
    return (x > -m) & (x < 3 * m);
}

struct Hsl8 {
    F8 h, s, l;
};

VD_AVX2_EXACT inline Hsl8 toHsl8(F8 r, F8 g, F8 b) {
    const F8 hi = max8(max8(r, g), b), lo = min8(min8(r, g), b), l = (hi + lo) / 2.0f, d = hi - lo;
    const I8 grey = d <= 1e-6f;
    const F8 s = d / (1.0f - abs8(2.0f * l - 1.0f) + 1e-6f);
    // (g - b) / d lies within +-1, so the remainder's argument within [5, 7].
    const F8 redSide = (g - b) / d + 6.0f;
    const F8 h = hi == r   ? (redSide < 6.0f ? redSide : redSide - 6.0f)
                 : hi == g ? (b - r) / d + 2.0f
                           : (r - g) / d + 4.0f;
    return {grey ? splat(0) : h * 60.0f, grey ? splat(0) : min8(s, splat(1)), l};
}

// rangeWeights for lanes whose hue + 360 remainderFits 360.
VD_AVX2_EXACT inline void rangeWeights8(F8 hue, F8* w) {
    static constexpr float kCentres[9] = {0, 30, 60, 120, 180, 240, 270, 300, 360};
    hue = remainder8(hue + 360.0f, 360.0f);
    // The first range holding the hue: a hue on a centre belongs to the range below it.
    I8 range = I8{};
    for (int k = 1; k < 8; ++k) range += I8(hue > kCentres[k]) & 1;
    const F8 from = F8(_mm256_i32gather_ps(kCentres, __m256i(range), 4));
    const F8 to = F8(_mm256_i32gather_ps(kCentres + 1, __m256i(range), 4));
    const I8 inside = (hue >= from) & (hue <= to);
    const F8 t = (hue - from) / (to - from);
    for (int j = 0; j < 8; ++j) {
        const F8 share = range == j ? 1.0f - t : (range == (j + 7) % 8 ? t : splat(0));
        w[j] = inside ? share : splat(0);
    }
}

VD_AVX2_EXACT inline void fromHsl8(F8 h, F8 s, F8 l, F8& r, F8& g, F8& b) {
    const F8 chroma = (1.0f - abs8(2.0f * l - 1.0f)) * s;
    const F8 hp = remainder8(remainder8(h / 60.0f, 6.0f) + 6.0f, 6.0f);
    const F8 x = chroma * (1.0f - abs8(remainder8(hp, 2.0f) - 1.0f)), m = l - chroma / 2.0f;
    const I8 whole = __builtin_convertvector(hp, I8), sector = whole < 5 ? whole : 5;
    const F8 zero = splat(0);
    const F8 rs = sector == 0 || sector == 5 ? chroma : (sector == 1 || sector == 4 ? x : zero);
    const F8 gs = sector == 1 || sector == 2 ? chroma : (sector == 0 || sector == 3 ? x : zero);
    const F8 bs = sector == 3 || sector == 4 ? chroma : (sector == 2 || sector == 5 ? x : zero);
    r = rs + m;
    g = gs + m;
    b = bs + m;
}

// hslMixer for whole groups of eight whose hues need no library remainder; answers how many
// pixels it did (the rest go through the one-pixel code).
VD_AVX2_EXACT int hslMixer(const float* hs, Span& s, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const F8 r0 = load8(s.r + i), g0 = load8(s.g + i), b0 = load8(s.b + i);
        const Hsl8 c = toHsl8(unit8(r0), unit8(g0), unit8(b0));
        if (!allLanes(remainderFits(c.h + 360.0f, 360.0f))) break;
        F8 w[8];
        rangeWeights8(c.h, w);
        F8 dh = splat(0), ds = splat(0), dl = splat(0);
        for (int j = 0; j < 8; ++j) dh += w[j] * hs[j], ds += w[j] * hs[8 + j], dl += w[j] * hs[16 + j];
        const F8 h = c.h + dh * 30.0f;
        if (!allLanes(remainderFits(h / 60.0f, 6.0f))) break;
        const F8 sat = clampTo(c.s * (1.0f + ds), 1);
        const F8 light = clampTo(c.l + dl * 0.5f * c.s * (dl > 0.0f ? 1.0f - c.l : c.l), 1);
        F8 r, g, b;
        fromHsl8(h, sat, light, r, g, b);
        const I8 changed = !(c.s <= 1e-4f);
        store8(s.r + i, changed ? r : r0);
        store8(s.g + i, changed ? g : g0);
        store8(s.b + i, changed ? b : b0);
    }
    return i;
}

}  // namespace lanes
#endif

VD_INLINE void hslMixer(const float* k, Span& s) {
    const float* hs = k + slot::hsl;
    int laned = 0;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) laned = lanes::hslMixer(hs, s, s.n);
#endif
    for (int i = laned; i < s.n; ++i) {
        Hsl c = toHsl(unit(s.r[i]), unit(s.g[i]), unit(s.b[i]));
        if (c.s <= 1e-4f) continue;
        float w[8];
        rangeWeights(c.h, w);
        float dh = 0, ds = 0, dl = 0;
        for (int j = 0; j < 8; ++j) dh += w[j] * hs[j], ds += w[j] * hs[8 + j], dl += w[j] * hs[16 + j];
        const float saturationBefore = c.s;
        c.h += dh * 30;
        c.s = std::clamp(c.s * (1 + ds), 0.0f, 1.0f);
        c.l = std::clamp(c.l + dl * 0.5f * saturationBefore * (dl > 0 ? 1 - c.l : c.l), 0.0f, 1.0f);
        fromHsl(c, s.r[i], s.g[i], s.b[i]);
    }
}

// Nine ranges: reds, yellows, greens, cyans, blues, magentas, whites, neutrals, blacks. Each
// channel is an ink amount (1 - channel); a range's correction moves cyan, magenta, yellow and
// black by its share of the pixel, relative to the ink present or absolute.
#if VD_HAVE_AVX2_PATH
namespace lanes {

// selectiveColor for eight pixels: every range is applied, one of weight 0 changing nothing, as
// skipping it does.
VD_AVX2_EXACT void selectiveColor(const float* c, bool absolute, Span& s, int count) {
    float* channels[3] = {s.r, s.g, s.b};
    for (int i = 0; i + 8 <= count; i += 8) {
        const F8 px[3] = {unit8(load8(s.r + i)), unit8(load8(s.g + i)), unit8(load8(s.b + i))};
        const F8 hi = max8(max8(px[0], px[1]), px[2]), lo = min8(min8(px[0], px[1]), px[2]);
        const F8 mid = px[0] + px[1] + px[2] - hi - lo;
        const F8 zero = splat(0);
        const F8 w[9] = {hi == px[0] ? hi - mid : zero, lo == px[2] ? mid - lo : zero,
                         hi == px[1] ? hi - mid : zero, lo == px[0] ? mid - lo : zero,
                         hi == px[2] ? hi - mid : zero, lo == px[1] ? mid - lo : zero,
                         max8(zero, 2.0f * lo - 1.0f),  max8(zero, 1.0f - (abs8(hi - 0.5f) + abs8(lo - 0.5f))),
                         max8(zero, 1.0f - 2.0f * hi)};
        F8 out[3] = {px[0], px[1], px[2]};
        for (int range = 0; range < 9; ++range) {
            const float black = c[27 + range];
            for (int ch = 0; ch < 3; ++ch) {
                const F8 ink = 1.0f - px[ch];
                const float move = c[9 * ch + range];
                const F8 change = absolute ? splat(move + black) : (move * ink + black * ink);
                out[ch] -= w[range] * change;
            }
        }
        for (int ch = 0; ch < 3; ++ch) store8(channels[ch] + i, out[ch]);
    }
}

}  // namespace lanes
#endif

VD_INLINE void selectiveColor(const float* k, Span& s) {
    const float* c = k + slot::selective;
    const bool absolute = c[36] > 0.5f;
    int laned = 0;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) {
        laned = s.n / 8 * 8;
        lanes::selectiveColor(c, absolute, s, laned);
    }
#endif
    for (int i = laned; i < s.n; ++i) {
        float px[3] = {unit(s.r[i]), unit(s.g[i]), unit(s.b[i])};
        const float hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
        const float mid = px[0] + px[1] + px[2] - hi - lo;
        float w[9] = {};
        w[0] = hi == px[0] ? hi - mid : 0;
        w[1] = lo == px[2] ? mid - lo : 0;
        w[2] = hi == px[1] ? hi - mid : 0;
        w[3] = lo == px[0] ? mid - lo : 0;
        w[4] = hi == px[2] ? hi - mid : 0;
        w[5] = lo == px[1] ? mid - lo : 0;
        w[6] = std::max(0.0f, 2 * lo - 1);
        w[7] = std::max(0.0f, 1 - (std::abs(hi - 0.5f) + std::abs(lo - 0.5f)));
        w[8] = std::max(0.0f, 1 - 2 * hi);
        float out[3] = {px[0], px[1], px[2]};
        for (int range = 0; range < 9; ++range) {
            if (w[range] <= 0) continue;
            const float black = c[27 + range];
            for (int ch = 0; ch < 3; ++ch) {
                const float ink = 1 - px[ch], move = c[9 * ch + range];
                const float change = absolute ? move + black : (move * ink + black * ink);
                out[ch] -= w[range] * change;
            }
        }
        s.r[i] = out[0], s.g[i] = out[1], s.b[i] = out[2];
    }
}

// ---- Tables ----

// A byte of the texel at (x, y), both clamped into the picture (which is not empty).
inline std::uint8_t byteAt(const FragmentSampler& picture, int x, int y, int channel) {
    x = std::clamp(x, 0, picture.width - 1);
    y = std::clamp(y, 0, picture.height - 1);
    return picture.bits[std::int64_t(y) * picture.bytesPerLine + 4 * std::int64_t(x) + channel];
}

// The tone-curve table's three channels in 0..1, one after the other; empty when the table is too
// small to read between entries.
std::vector<float> curveLevels(const FragmentSampler& table) {
    if (table.width < 2 || table.height < 1) return {};
    std::vector<float> levels(3 * std::size_t(table.width));
    for (int i = 0; i < table.width; ++i)
        for (int c = 0; c < 3; ++c) levels[c * std::size_t(table.width) + i] = byteAt(table, i, 0, c) / 255.0f;
    return levels;
}

VD_INLINE void curves(const std::vector<float>& levels, Span& s) {
    if (levels.empty()) return;
    const int width = int(levels.size() / 3), last = width - 1;
    float* channels[3] = {s.r, s.g, s.b};
    for (int c = 0; c < 3; ++c) {
        const float* level = levels.data() + c * std::size_t(width);
        float* values = channels[c];
        for (int i = 0; i < s.n; ++i) {
            const float position = unit(values[i]) * float(last);
            const int low = std::min(int(position), last - 1);
            const float t = position - low;
            values[i] = level[low] + (level[low + 1] - level[low]) * t;
        }
    }
}

// The cube's level count of a LUT picture (see lut_filter.h), or fallback when it has none.
int cubeLevels(const FragmentSampler& lut, float fallback) {
    const int levels = int(std::lround(std::cbrt(double(lut.width) * lut.height)));
    return levels >= 2 ? levels : int(std::clamp(fallback, 2.0f, 256.0f));
}

// The texel of cube entry (r, g, b), its four bytes as floats.
Float4 cubeTexel(const FragmentSampler& lut, int levels, int tilesPerRow, int r, int g, int b) {
    const int x = std::clamp((b % tilesPerRow) * levels + r, 0, lut.width - 1);
    const int y = std::clamp((b / tilesPerRow) * levels + g, 0, lut.height - 1);
    return kernels::floatsOfBytes(lut.bits + std::int64_t(y) * lut.bytesPerLine + 4 * std::int64_t(x));
}

Float4 lookUp(const FragmentSampler& lut, int levels, int tilesPerRow, const float* rgb) {
    int lo[3];
    float t[3];
    for (int c = 0; c < 3; ++c) {
        const float position = unit(rgb[c]) * float(levels - 1);
        lo[c] = std::min(int(position), levels - 2);
        t[c] = position - lo[c];
    }
    Float4 out{};
    for (int corner = 0; corner < 8; ++corner) {
        const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
        const float w = (dr ? t[0] : 1 - t[0]) * (dg ? t[1] : 1 - t[1]) * (db ? t[2] : 1 - t[2]);
        if (w <= 0) continue;
        out += w * cubeTexel(lut, levels, tilesPerRow, lo[0] + dr, lo[1] + dg, lo[2] + db);
    }
    return out / 255.0f;
}

#if VD_HAVE_AVX2_PATH
namespace lanes {

VD_AVX2_EXACT inline I8 gatherInts(const int* values, I8 index) {
    return I8(_mm256_i32gather_epi32(values, __m256i(index), 4));
}

// lookUp and the mix after it for eight pixels: the cube's eight corners gathered, every corner
// weighed in (a corner of weight 0 adds nothing, as skipping it does).
VD_AVX2_EXACT void lut(float amount, const FragmentSampler& table, int levels, int tilesPerRow, Span& s, int count) {
    int column[256], row[256];
    for (int b = 0; b < levels; ++b) column[b] = (b % tilesPerRow) * levels, row[b] = (b / tilesPerRow) * levels;
    const Texture cube(table);
    const float top = float(levels - 1);
    for (int i = 0; i + 8 <= count; i += 8) {
        const F8 rgb[3] = {load8(s.r + i), load8(s.g + i), load8(s.b + i)};
        I8 lo[3];
        F8 t[3];
        for (int c = 0; c < 3; ++c) {
            const F8 position = unit8(rgb[c]) * top;
            const I8 whole = __builtin_convertvector(position, I8);
            lo[c] = levels - 2 < whole ? levels - 2 : whole;
            t[c] = position - __builtin_convertvector(lo[c], F8);
        }
        F8 out[3] = {splat(0), splat(0), splat(0)};
        // The corners in the order of the one-pixel code (red fastest, then green, then blue);
        // the red pair of a corner lies side by side in the cube's row.
        for (int db = 0; db < 2; ++db) {
            const I8 b = lo[2] + db;
            const I8 tileX = gatherInts(column, b) + lo[0], tileY = gatherInts(row, b) + lo[1];
            for (int dg = 0; dg < 2; ++dg) {
                I8 y = tileY + dg;
                y = y < 0 ? 0 : (y > cube.height - 1 ? cube.height - 1 : y);
                I8 pair[2];
                texelPairs(cube, tileX, y, pair[0], pair[1]);
                for (int dr = 0; dr < 2; ++dr) {
                    const F8 w = (dr ? t[0] : 1.0f - t[0]) * (dg ? t[1] : 1.0f - t[1]) * (db ? t[2] : 1.0f - t[2]);
                    for (int c = 0; c < 3; ++c) out[c] += w * channel(pair[dr], 8 * c);
                }
            }
        }
        float* channels[3] = {s.r, s.g, s.b};
        for (int c = 0; c < 3; ++c) store8(channels[c] + i, rgb[c] + (out[c] / 255.0f - rgb[c]) * amount);
    }
}

}  // namespace lanes
#endif

VD_INLINE void lut(const float* k, const FragmentSampler& table, Span& s) {
    if (table.width <= 0 || table.height <= 0) return;
    const int levels = cubeLevels(table, k[slot::lutConstant]);
    const int tilesPerRow = std::max(1, table.width / levels);
    const float amount = k[slot::lutIntensity];
    int laned = 0;
#if VD_HAVE_AVX2_PATH
    if (gathersFrom(Texture(table)) && levels <= 256) {
        laned = s.n / 8 * 8;
        lanes::lut(amount, table, levels, tilesPerRow, s, laned);
    }
#endif
    for (int i = laned; i < s.n; ++i) {
        const float rgb[3] = {s.r[i], s.g[i], s.b[i]};
        const Float4 graded = lookUp(table, levels, tilesPerRow, rgb);
        s.r[i] = mix(rgb[0], graded[0], amount);
        s.g[i] = mix(rgb[1], graded[1], amount);
        s.b[i] = mix(rgb[2], graded[2], amount);
    }
}

// ---- Grading blocks ----

VD_INLINE void splitTone(const float* k, Span& s) {
    const float* t = k + slot::splitTone;
    const float* e = k + slot::splitToneExtra;
    const float strength = t[9], balance = std::clamp(t[10], -1.0f, 1.0f), blend = std::clamp(e[7], 0.05f, 1.0f);
    const float pivot = 0.5f + 0.25f * balance;
    for (int i = 0; i < s.n; ++i) {
        const float l = unit(luma(s.r[i], s.g[i], s.b[i]));
        const float ws = 1 - smooth01(pivot - 0.5f * blend, pivot, l);
        const float wh = smooth01(pivot, pivot + 0.5f * blend, l);
        const float wm = std::max(0.0f, 1 - ws - wh);
        const float lift = 0.5f * (ws * e[0] + wm * e[1] + wh * e[2]) + 0.5f * e[6];
        float* ch[3] = {&s.r[i], &s.g[i], &s.b[i]};
        for (int c = 0; c < 3; ++c)
            *ch[c] += strength * (ws * (t[c] - 0.5f) + wm * (t[3 + c] - 0.5f) + wh * (t[6 + c] - 0.5f)) +
                      e[3 + c] * strength + lift;
    }
}

VD_INLINE float blendOverlay(int mode, float base, float top) {
    switch (mode) {
        case 1:
            return 1 - (1 - base) * (1 - top);
        case 2:
            return top < 0.5f ? base - (1 - 2 * top) * base * (1 - base)
                              : base + (2 * top - 1) * (std::sqrt(std::max(base, 0.0f)) - base);
        case 3:
            return base * top;
        default:
            return base < 0.5f ? 2 * base * top : 1 - 2 * (1 - base) * (1 - top);
    }
}

VD_INLINE void colorOverlay(const float* k, Span& s) {
    const float* o = k + slot::overlay;
    const float dx = std::cos(o[6]), dy = std::sin(o[6]);
    const float reach = 0.5f * (std::abs(dx) + std::abs(dy));
    const int mode = int(std::clamp(o[8], 0.0f, 3.0f));
    float t[kMaxSpan];
    for (int i = 0; i < s.n; ++i)
        t[i] = std::clamp(0.5f + ((s.u[i] - 0.5f) * dx + (s.v[i] - 0.5f) * dy) / (2 * reach), 0.0f, 1.0f);
    // A channel at a time with the mode fixed for the loop: it vectorises.
    const auto blendChannels = [&](auto blend) {
        float* channels[3] = {s.r, s.g, s.b};
        for (int c = 0; c < 3; ++c) {
            float* ch = channels[c];
            for (int i = 0; i < s.n; ++i) {
                const float top = mix(o[c], o[3 + c], t[i]), base = unit(ch[i]);
                ch[i] = mix(ch[i], blend(base, top), o[7]);
            }
        }
    };
    switch (mode) {
        case 1:
            return blendChannels([](float base, float top) { return blendOverlay(1, base, top); });
        case 2:
            return blendChannels([](float base, float top) { return blendOverlay(2, base, top); });
        case 3:
            return blendChannels([](float base, float top) { return blendOverlay(3, base, top); });
        default:
            return blendChannels([](float base, float top) { return blendOverlay(0, base, top); });
    }
}

VD_INLINE void gradientMap(const float* k, Span& s) {
    const float* m = k + slot::gradientMap;
    const int count = int(std::clamp(k[slot::gradientCount], 1.0f, 5.0f));
    const float amount = k[slot::gradientAmount];
    for (int i = 0; i < s.n; ++i) {
        const float l = unit(luma(s.r[i], s.g[i], s.b[i]));
        int j = 0;
        while (j < count - 1 && l > m[j + 1]) ++j;
        const int next = std::min(j + 1, count - 1);
        const float span = m[next] - m[j];
        const float t =
            next == j || span <= 1e-6f ? (l > m[j] ? 1.0f : 0.0f) : std::clamp((l - m[j]) / span, 0.0f, 1.0f);
        const int from = l <= m[0] ? 0 : j, to = l <= m[0] ? 0 : next;
        s.r[i] = mix(s.r[i], mix(m[5 + from], m[5 + to], t), amount);
        s.g[i] = mix(s.g[i], mix(m[10 + from], m[10 + to], t), amount);
        s.b[i] = mix(s.b[i], mix(m[15 + from], m[15 + to], t), amount);
    }
}

#if VD_HAVE_AVX2_PATH
namespace lanes {

// blackWhite for whole groups of eight whose hues need no library remainder; answers how many
// pixels it did.
VD_AVX2_EXACT int blackWhite(const float* m, Span& s, int count) {
    const float amount = m[0];
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const F8 r = load8(s.r + i), g = load8(s.g + i), b = load8(s.b + i);
        const Hsl8 c = toHsl8(unit8(r), unit8(g), unit8(b));
        if (!allLanes(remainderFits(c.h + 360.0f, 360.0f))) break;
        F8 w[8];
        rangeWeights8(c.h, w);
        F8 lift = splat(0);
        for (int j = 0; j < 8; ++j) lift += w[j] * m[1 + j];
        const F8 grey = clampTo((0.2126f * r + 0.7152f * g + 0.0722f * b) * (1.0f + lift * c.s), 1);
        store8(s.r + i, r + (grey - r) * amount);
        store8(s.g + i, g + (grey - g) * amount);
        store8(s.b + i, b + (grey - b) * amount);
    }
    return i;
}

}  // namespace lanes
#endif

VD_INLINE void blackWhite(const float* k, Span& s) {
    const float* m = k + slot::blackWhite;
    const float amount = m[0];
    int laned = 0;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) laned = lanes::blackWhite(m, s, s.n);
#endif
    for (int i = laned; i < s.n; ++i) {
        const Hsl c = toHsl(unit(s.r[i]), unit(s.g[i]), unit(s.b[i]));
        float w[8];
        rangeWeights(c.h, w);
        float lift = 0;
        for (int j = 0; j < 8; ++j) lift += w[j] * m[1 + j];
        const float grey = std::clamp(luma(s.r[i], s.g[i], s.b[i]) * (1 + lift * c.s), 0.0f, 1.0f);
        s.r[i] = mix(s.r[i], grey, amount);
        s.g[i] = mix(s.g[i], grey, amount);
        s.b[i] = mix(s.b[i], grey, amount);
    }
}

// std::round for 0 <= x < 2^31: the whole part and the fraction (exact) decide, with no library
// call.
VD_INLINE float roundUp(float x) {
    const float whole = float(int(x));
    return x - whole >= 0.5f ? whole + 1 : whole;
}

VD_INLINE void invertPosterizeThreshold(const float* k, Span& s) {
    const float invert = std::clamp(k[slot::invert], 0.0f, 1.0f), levels = k[slot::posterize];
    const float threshold = k[slot::threshold];
    const float steps = levels - 1;
    // A channel at a time, each step a plain loop: they vectorise, and the channels do not mix.
    for (float* c : {s.r, s.g, s.b}) {
        for (int i = 0; i < s.n; ++i) c[i] = unit(c[i]);
        if (invert > 0)
            for (int i = 0; i < s.n; ++i) c[i] = mix(c[i], 1 - c[i], invert);
        if (levels >= 2)
            for (int i = 0; i < s.n; ++i) c[i] = roundUp(c[i] * steps) / steps;
    }
    if (threshold > 0)
        for (int i = 0; i < s.n; ++i) {
            const float v = luma(s.r[i], s.g[i], s.b[i]) >= threshold ? 1.0f : 0.0f;
            s.r[i] = s.g[i] = s.b[i] = v;
        }
}

// ---- Finishing ----

VD_INLINE void vignette(const float* k, Span& s) {
    const float amount = std::clamp(k[slot::vignette], -1.0f, 1.0f);
    const float inner = k[slot::vignetteInner], outer = k[slot::vignetteOuter];
    const float roundness = k[slot::vignetteRoundness];
    const float width = std::max(k[slot::size], 1.0f), height = std::max(k[slot::size + 1], 1.0f);
    // Roundness 1 is a circle, 0 the ellipse of the frame, -1 close to its rectangle.
    const float aspect = width / height, sx = mix(1.0f, std::sqrt(aspect), std::max(roundness, 0.0f)),
                sy = mix(1.0f, 1 / std::sqrt(aspect), std::max(roundness, 0.0f));
    const float power = 2 + 6 * std::max(-roundness, 0.0f);
    const float target = amount < 0 ? 0.0f : 1.0f;
    // Pixels of a span mostly share their row: its term is raised once.
    float rowV = std::numeric_limits<float>::quiet_NaN(), rowTerm = 0;
    for (int i = 0; i < s.n; ++i) {
        if (!(s.v[i] == rowV)) {
            rowV = s.v[i];
            rowTerm = std::pow(std::abs(s.v[i] - 0.5f) * 2 * sy, power);
        }
        const float dx = std::abs(s.u[i] - 0.5f) * 2 * sx;
        const float r = std::pow(std::pow(dx, power) + rowTerm, 1 / power) * 0.70710678f;
        const float w = std::abs(amount) * smooth01(inner, outer, r);
        s.r[i] = mix(s.r[i], target, w);
        s.g[i] = mix(s.g[i], target, w);
        s.b[i] = mix(s.b[i], target, w);
    }
}

VD_INLINE void grain(const float* k, const FragmentSampler& noise, Span& s) {
    if (noise.width <= 0 || noise.height <= 0) return;
    const float intensity = k[slot::grainIntensity] * 0.3f, size = std::max(k[slot::grainSize], 0.25f);
    const float rough = k[slot::grainRoughness];
    // The texture repeats; on sides of a power of two (as ours) the wrap is a mask, not two
    // divisions a coordinate.
    const int width = noise.width, height = noise.height;
    const bool masked = (width & (width - 1)) == 0 && (height & (height - 1)) == 0;
    const auto wrap = [masked](int value, int side) {
        return masked ? value & (side - 1) : ((value % side) + side) % side;
    };
    for (int i = 0; i < s.n; ++i) {
        const int gx = int(std::floor(s.x[i] / size)), gy = int(std::floor(s.y[i] / size));
        const float coarse = byteAt(noise, wrap(gx, width), wrap(gy, height), 0) / 255.0f - 0.5f;
        const float fine =
            byteAt(noise, wrap(int(s.x[i]) * 7 + 13, width), wrap(int(s.y[i]) * 5 + 29, height), 0) / 255.0f - 0.5f;
        const float value = mix(coarse, fine, rough);
        const float l = unit(luma(s.r[i], s.g[i], s.b[i]));
        const float amount = intensity * value * (0.4f + 2.4f * l * (1 - l));
        s.r[i] += amount;
        s.g[i] += amount;
        s.b[i] += amount;
    }
}

VD_INLINE void store(const Span& s, float* rgba) {
    for (int i = 0; i < s.n; ++i) {
        const float a = unit(s.a[i]);
        rgba[4 * i] = unit(s.r[i]) * a;
        rgba[4 * i + 1] = unit(s.g[i]) * a;
        rgba[4 * i + 2] = unit(s.b[i]) * a;
        rgba[4 * i + 3] = a;
    }
}

bool isIdentityMatrix(const float* m) {
    constexpr float kIdentity[20] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    return std::equal(m, m + 20, kIdentity);
}

VD_INLINE void grade(const float* k, std::span<const FragmentSampler> samplers, const std::vector<float>& curveTable,
                     Span& s) {
    fetch(k, samplers[0], s);
    if (!isIdentityMatrix(k + slot::matrix)) colorMatrix(k, s);
    if (std::abs(k[slot::exposure]) > kOn || std::abs(k[slot::highlights]) > kOn || std::abs(k[slot::shadows]) > kOn ||
        std::abs(k[slot::whites]) > kOn || std::abs(k[slot::blacks]) > kOn)
        exposureAndTones(k, s);
    if (needsNear(k) || needsWide(k)) detail(k, s);
    if (k[slot::mixerActive] > 0.5f) mixerMatrix(k, s);
    if (std::abs(k[slot::shadowTint]) > kOn) shadowTint(k, s);
    if (std::abs(k[slot::hueShift]) > kOn || std::abs(k[slot::saturation]) > kOn) hueAndSaturation(k, s);
    if (std::abs(k[slot::vibrance]) > kOn) vibrance(k, s);
    if (k[slot::hslActive] > 0.5f) hslMixer(k, s);
    if (k[slot::selectiveActive] > 0.5f) selectiveColor(k, s);
    if (k[slot::hasCurves] > 0.5f) curves(curveTable, s);
    if (k[slot::lutIntensity] > 0) lut(k, samplers[2], s);
    if (k[slot::splitToneActive] > 0.5f) splitTone(k, s);
    if (k[slot::overlay + 7] > kOn) colorOverlay(k, s);
    if (k[slot::gradientCount] >= 1 && k[slot::gradientAmount] > kOn) gradientMap(k, s);
    if (k[slot::blackWhite] > kOn) blackWhite(k, s);
    invertPosterizeThreshold(k, s);
    if (std::abs(k[slot::vignette]) > kOn) vignette(k, s);
    if (std::abs(k[slot::grainIntensity]) > kOn) grain(k, samplers[1], s);
}

// The uniforms with every value finite and within a range no block overflows: a value from a
// damaged document draws oddly, never undefined.
std::array<float, kAdjustmentUniformCount> saneUniforms(std::span<const float> given) {
    constexpr float kLimit = 1e6f;
    std::array<float, kAdjustmentUniformCount> k{};
    for (std::size_t i = 0; i < k.size() && i < given.size(); ++i)
        k[i] = std::isfinite(given[i]) ? std::clamp(given[i], -kLimit, kLimit) : 0.0f;
    return k;
}

// The whole chain is built twice, plain and for AVX2 without fused multiply-adds: the blocks'
// loops then run eight floats at a time with the same roundings, so the bytes are the same.
VD_INLINE void shadeRowBody(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    const std::array<float, kAdjustmentUniformCount> sane = saneUniforms(args.uniforms);
    const float* k = sane.data();
    const float width = std::max(k[slot::size], 1e-6f), height = std::max(k[slot::size + 1], 1e-6f);
    // Read once for the row rather than for each of its spans.
    const std::vector<float> curveTable =
        k[slot::hasCurves] > 0.5f ? curveLevels(args.samplers[3]) : std::vector<float>{};
    Span span;
    for (int done = 0; done < count; done += kMaxSpan) {
        span.n = std::min(kMaxSpan, count - done);
        for (int i = 0; i < span.n; ++i) {
            span.x[i] = xs[done + i];
            span.y[i] = ys[done + i];
            span.u[i] = span.x[i] / width;
            span.v[i] = span.y[i] / height;
        }
        grade(k, args.samplers, curveTable, span);
        store(span, rgba + 4 * done);
    }
}

void shadeRowPortable(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeRowBody(args, xs, ys, count, rgba);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2_EXACT void shadeRowAvx2(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeRowBody(args, xs, ys, count, rgba);
}
#endif

void shadeRow(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) return shadeRowAvx2(args, xs, ys, count, rgba);
#endif
    shadeRowPortable(args, xs, ys, count, rgba);
}

}  // namespace

FragmentProgram imageAdjustmentsProgram() {
    FragmentProgram program;
    program.assetName = kImageAdjustmentsProgram;
    program.uniformCount = kAdjustmentUniformCount;
    program.samplerCount = 4;
    program.shadeRow = &shadeRow;
    return program;
}

void registerImageAdjustmentsProgram(FragmentProgramRegistry& registry) {
    if (!registry.find(kImageAdjustmentsProgram)) registry.add(imageAdjustmentsProgram());
}

}  // namespace vd
