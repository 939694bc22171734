/*
 * Blends a row of premultiplied RGBA pixels into dst in place, with an optional byte of coverage
 * per pixel. blendRow chooses the route by mode: srcOver and the separable float modes work on
 * chunks of up to 128 pixels, with an AVX2 build of the same code where the processor has it, and
 * the remaining modes go pixel by pixel through loop. Apart from the straight copy of opaque
 * pixels in srcOver, the blended colour is first written to a buffer and then mixed with dst by
 * coverage, since that mix still needs the old dst.
 */
#include "framework/canvas/kernels/blend_row.h"

#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/kernels/simd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// Porter-Duff and the other modes exact in integers: each writes the result for one pixel.
struct IntClear {
    static void apply(const u8*, const u8*, u8* r) { r[0] = r[1] = r[2] = r[3] = 0; }
};
struct IntSrc {
    static void apply(const u8* s, const u8*, u8* r) { std::copy(s, s + 4, r); }
};
struct IntDst {
    static void apply(const u8*, const u8* d, u8* r) { std::copy(d, d + 4, r); }
};
// Source plus what its alpha lets through of the backdrop. The sum fits a byte because a
// premultiplied channel is at most s[3] and the backdrop term at most 255 - s[3]; source colour
// above its alpha would wrap.
struct IntSrcOver {
    static void apply(const u8* s, const u8* d, u8* r) {
        const u32 k = 255 - s[3];
        for (int c = 0; c < 4; ++c) r[c] = u8(s[c] + div255(d[c] * k));
    }
};
// The dst forms are the src forms with the operands swapped, here and in the pairs below.
struct IntDstOver {
    static void apply(const u8* s, const u8* d, u8* r) { IntSrcOver::apply(d, s, r); }
};
struct IntSrcIn {
    static void apply(const u8* s, const u8* d, u8* r) {
        // Alpha is scaled along with the colour, so the result stays premultiplied.
        for (int c = 0; c < 4; ++c) r[c] = mulDiv255(s[c], d[3]);
    }
};
struct IntDstIn {
    static void apply(const u8* s, const u8* d, u8* r) { IntSrcIn::apply(d, s, r); }
};
struct IntSrcOut {
    static void apply(const u8* s, const u8* d, u8* r) {
        for (int c = 0; c < 4; ++c) r[c] = mulDiv255(s[c], 255 - d[3]);
    }
};
struct IntDstOut {
    static void apply(const u8* s, const u8* d, u8* r) { IntSrcOut::apply(d, s, r); }
};
struct IntSrcATop {
    static void apply(const u8* s, const u8* d, u8* r) {
        // Both products are added before one division, which rounds once. For alpha the sum is 255
        // * d[3], so the backdrop's alpha comes out unchanged.
        for (int c = 0; c < 4; ++c) r[c] = u8(div255(s[c] * u32(d[3]) + d[c] * u32(255 - s[3])));
    }
};
struct IntDstATop {
    static void apply(const u8* s, const u8* d, u8* r) { IntSrcATop::apply(d, s, r); }
};
struct IntXor {
    static void apply(const u8* s, const u8* d, u8* r) {
        for (int c = 0; c < 4; ++c) r[c] = u8(div255(s[c] * u32(255 - d[3]) + d[c] * u32(255 - s[3])));
    }
};
struct IntPlus {
    static void apply(const u8* s, const u8* d, u8* r) {
        // Added in 32 bits and then capped: 200 + 100 gives 255 instead of wrapping to 44.
        for (int c = 0; c < 4; ++c) r[c] = u8(std::min<u32>(255, u32(s[c]) + d[c]));
    }
};
struct IntModulate {
    static void apply(const u8* s, const u8* d, u8* r) {
        for (int c = 0; c < 4; ++c) r[c] = mulDiv255(s[c], d[c]);
    }
};
struct IntScreen {
    static void apply(const u8* s, const u8* d, u8* r) {
        for (int c = 0; c < 4; ++c) r[c] = u8(s[c] + d[c] - div255(u32(s[c]) * d[c]));
    }
};

// The other modes in floats, following the W3C compositing formulas on premultiplied colour:
// result = s(1 - da) + d(1 - sa) + sa·da·B(Cb, Cs), alpha = sa + da - sa·da.
struct Rgb {
    float r, g, b;
};

inline float lum(Rgb c) {
    // The weights add up to 1, so adding the same amount to all three channels moves the result by
    // that amount; setLum relies on this.
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Brings channels back into 0 to 1 by pulling all three towards the luminosity, which therefore
// stays the same. The lowest channel lands on 0 in the first case, the highest on 1 in the second.
// setLum passes colours whose channels lie at most 1 apart, so, rounding aside, they do not
// overrun both ends at once.
inline Rgb clipColor(Rgb c) {
    const float l = lum(c);
    const float n = std::min({c.r, c.g, c.b});
    const float x = std::max({c.r, c.g, c.b});
    if (n < 0) {
        const float k = l - n;
        c = {l + (c.r - l) * l / k, l + (c.g - l) * l / k, l + (c.b - l) * l / k};
    }
    if (x > 1) {
        const float k = x - l;
        c = {l + (c.r - l) * (1 - l) / k, l + (c.g - l) * (1 - l) / k, l + (c.b - l) * (1 - l) / k};
    }
    return c;
}

// Shifts the colour to luminosity l, then repairs the range. Blue (0, 0, 1) has 0.11; moved to
// 0.59 it becomes (0.48, 0.48, 1.48), which clipColor turns into about (0.54, 0.54, 1), again with
// luminosity 0.59.
inline Rgb setLum(Rgb c, float l) {
    const float d = l - lum(c);
    return clipColor({c.r + d, c.g + d, c.b + d});
}

inline float sat(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// Stretches the channels so that the lowest is 0 and the highest is s, with the middle one in
// proportion. (0.2, 0.6, 0.4) with s = 0.8 becomes (0, 0.8, 0.4).
inline Rgb setSat(Rgb c, float s) {
    float* ch[3] = {&c.r, &c.g, &c.b};
    // Sorts pointers and not values, so that each channel keeps its place in c while being changed
    // by rank.
    std::sort(ch, ch + 3, [](const float* a, const float* b) { return *a < *b; });
    float& mn = *ch[0];
    float& mid = *ch[1];
    float& mx = *ch[2];
    if (mx > mn) {
        // Has to come before mx and mn are overwritten, as it needs their old values.
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        // A grey has no spread to stretch and would divide by zero; it becomes black, and setLum
        // then gives it its brightness.
        mid = mx = 0;
    }
    mn = 0;
    return c;
}

// One premultiplied RGBA pixel with channels from 0 to 1.
struct FloatPixel {
    float c[4];
};

inline FloatPixel load(const u8* p) {
    constexpr float k = 1.0f / 255.0f;
    return {{p[0] * k, p[1] * k, p[2] * k, p[3] * k}};
}

inline void store(const FloatPixel& v, u8* r) {
    const u8 a = toByte(v.c[3]);
    // Rounding could lift a colour channel above alpha, which a premultiplied pixel must not have,
    // so alpha is the cap.
    for (int c = 0; c < 3; ++c) r[c] = std::min(toByte(v.c[c]), a);
    r[3] = a;
}

// Separable modes given as B(cb, cs) on unpremultiplied channels.
template <typename B>
struct Separable {
    static void apply(const u8* sp, const u8* dp, u8* r) {
        const FloatPixel s = load(sp), d = load(dp);
        const float sa = s.c[3], da = d.c[3];
        FloatPixel out;
        out.c[3] = sa + da - sa * da;
        for (int c = 0; c < 3; ++c) {
            float v = s.c[c] * (1 - da) + d.c[c] * (1 - sa);
            if (sa > 0 && da > 0) v += sa * da * B::f(std::min(d.c[c] / da, 1.0f), std::min(s.c[c] / sa, 1.0f));
            out.c[c] = v;
        }
        store(out, r);
    }
};

struct FMultiply {
    static float f(float cb, float cs) { return cb * cs; }
};
struct FScreen {
    static float f(float cb, float cs) { return cb + cs - cb * cs; }
};
struct FHardLight {
    static float f(float cb, float cs) { return cs <= 0.5f ? FMultiply::f(cb, 2 * cs) : FScreen::f(cb, 2 * cs - 1); }
};
struct FOverlay {
    static float f(float cb, float cs) { return FHardLight::f(cs, cb); }
};
struct FDarken {
    static float f(float cb, float cs) { return std::min(cb, cs); }
};
struct FLighten {
    static float f(float cb, float cs) { return std::max(cb, cs); }
};
struct FColorDodge {
    static float f(float cb, float cs) {
        if (cb <= 0) return 0;
        if (cs >= 1) return 1;
        return std::min(1.0f, cb / (1 - cs));
    }
};
struct FColorBurn {
    static float f(float cb, float cs) {
        if (cb >= 1) return 1;
        if (cs <= 0) return 0;
        return 1 - std::min(1.0f, (1 - cb) / cs);
    }
};
struct FSoftLight {
    static float f(float cb, float cs) {
        if (cs <= 0.5f) return cb - (1 - 2 * cs) * cb * (1 - cb);
        const float dd = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        return cb + (2 * cs - 1) * (dd - cb);
    }
};
struct FDifference {
    static float f(float cb, float cs) { return std::abs(cb - cs); }
};
struct FExclusion {
    static float f(float cb, float cs) { return cb + cs - 2 * cb * cs; }
};

// Non-separable modes given as B(Cb, Cs) on unpremultiplied colours.
template <typename B>
struct NonSeparable {
    static void apply(const u8* sp, const u8* dp, u8* r) {
        const FloatPixel s = load(sp), d = load(dp);
        const float sa = s.c[3], da = d.c[3];
        FloatPixel out;
        out.c[3] = sa + da - sa * da;
        Rgb mixed{0, 0, 0};
        // Dividing by alpha needs both to be above zero. Otherwise mixed stays black, and its
        // factor sa * da is zero anyway, so what is left is the layer that has some alpha.
        if (sa > 0 && da > 0) {
            // Divides alpha out again, since hue, saturation and luminosity are defined on the
            // plain colour. The cap at 1 catches rounding and channels above alpha.
            const Rgb cs{std::min(s.c[0] / sa, 1.0f), std::min(s.c[1] / sa, 1.0f), std::min(s.c[2] / sa, 1.0f)};
            const Rgb cb{std::min(d.c[0] / da, 1.0f), std::min(d.c[1] / da, 1.0f), std::min(d.c[2] / da, 1.0f)};
            mixed = B::f(cb, cs);
        }
        const float m[3] = {mixed.r, mixed.g, mixed.b};
        for (int c = 0; c < 3; ++c) out.c[c] = s.c[c] * (1 - da) + d.c[c] * (1 - sa) + sa * da * m[c];
        store(out, r);
    }
};

struct FHue {
    // Saturation is set before luminosity: setLum may pull the channels together to fit the range,
    // and it must have the last word for the result to keep the backdrop's luminosity.
    static Rgb f(Rgb cb, Rgb cs) { return setLum(setSat(cs, sat(cb)), lum(cb)); }
};
struct FSaturation {
    static Rgb f(Rgb cb, Rgb cs) { return setLum(setSat(cb, sat(cs)), lum(cb)); }
};
struct FColor {
    // Hue and saturation come from the source, while the backdrop keeps its light and dark.
    static Rgb f(Rgb cb, Rgb cs) { return setLum(cs, lum(cb)); }
};
struct FLuminosity {
    static Rgb f(Rgb cb, Rgb cs) { return setLum(cb, lum(cs)); }
};

template <typename Op>
void loop(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    // srcStep counts pixels: 1 walks along src, and 0 reads the same source pixel for the whole
    // row, as for a plain colour.
    const int step = srcStep * 4;
    u8 mixed[4];
    for (int i = 0; i < count; ++i, src += step, dst += 4) {
        const u32 cov = coverage ? coverage[i] : 255;
        // Uncovered pixels are left untouched in every mode, even clear.
        if (cov == 0) continue;
        Op::apply(src, dst, mixed);
        if (cov == 255) {
            std::copy(mixed, mixed + 4, dst);
        } else {
            // The weights add up to 255. With mixed 200, dst 100 and coverage 51 this is (10200 +
            // 20400) / 255 = 120.
            for (int c = 0; c < 4; ++c) dst[c] = u8(div255(mixed[c] * cov + dst[c] * (255 - cov)));
        }
    }
}

// The hot modes again, written so that the compiler vectorises them across pixels: channel
// planes of floats, selects instead of branches, divisions guarded instead of skipped. Each
// computes what the per-pixel form above computes.
constexpr int kChunk = 128;
// Lower bound for divisors. A select computes both sides, so the division also runs where its
// result is thrown away; with this bound it stays finite.
constexpr float kTiny = 1e-30f;

struct VMultiply {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    // With cb = d / da and cs = s / sa, both alphas cancel out of sa * da * cb * cs.
    static VD_INLINE float pm(float s, float d, float, float) { return s * d; }
    static VD_INLINE float f(float cb, float cs) { return cb * cs; }
};
struct VScreen {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    // Multiplying out sa * da * (cb + cs - cb * cs) leaves these three terms.
    static VD_INLINE float pm(float s, float d, float sa, float da) { return s * da + d * sa - s * d; }
    static VD_INLINE float f(float cb, float cs) { return cb + cs - cb * cs; }
};
struct VHardLight {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    static VD_INLINE float pm(float s, float d, float sa, float da) {
        // Both branches are computed and one is picked. The test cs <= 0.5 becomes 2 * s <= sa,
        // which also holds for a transparent source, where low is 0. With both alphas 1, s = 0.75
        // and d = 0.5, high is 1 - 2 * 0.5 * 0.25 = 0.75.
        const float low = 2 * s * d, high = sa * da - 2 * (da - d) * (sa - s);
        return 2 * s <= sa ? low : high;
    }
    static VD_INLINE float f(float cb, float cs) {
        const float low = cb * (2 * cs);
        const float s2 = 2 * cs - 1;
        const float high = cb + s2 - cb * s2;
        return cs <= 0.5f ? low : high;
    }
};
struct VOverlay {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    static VD_INLINE float pm(float s, float d, float sa, float da) {
        // The same two products as in hard light, as they are symmetric in the layers; just the
        // test below looks at the backdrop instead of the source.
        const float low = 2 * s * d, high = sa * da - 2 * (da - d) * (sa - s);
        return 2 * d <= da ? low : high;
    }
    static VD_INLINE float f(float cb, float cs) { return VHardLight::f(cs, cb); }
};
struct VDarken {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    // Scaling both colours by sa * da keeps their order, so comparing s * da with d * sa picks the
    // same one.
    static VD_INLINE float pm(float s, float d, float sa, float da) { return std::min(s * da, d * sa); }
    static VD_INLINE float f(float cb, float cs) { return std::min(cb, cs); }
};
struct VLighten {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    static VD_INLINE float pm(float s, float d, float sa, float da) { return std::max(s * da, d * sa); }
    static VD_INLINE float f(float cb, float cs) { return std::max(cb, cs); }
};
struct VColorDodge {
    static VD_INLINE float f(float cb, float cs) {
        const float q = std::min(1.0f, cb / std::max(1 - cs, kTiny));
        const float r = cs >= 1 ? 1.0f : q;
        // Tested last so that it wins: a black backdrop stays black even under a fully white
        // source.
        return cb <= 0 ? 0.0f : r;
    }
};
struct VColorBurn {
    static VD_INLINE float f(float cb, float cs) {
        const float q = 1 - std::min(1.0f, (1 - cb) / std::max(cs, kTiny));
        const float r = cs <= 0 ? 0.0f : q;
        // The mirror case of dodge: a white backdrop stays white even where the source is black.
        return cb >= 1 ? 1.0f : r;
    }
};
struct VSoftLight {
    static VD_INLINE float f(float cb, float cs) {
        const float low = cb - (1 - 2 * cs) * cb * (1 - cb);
        // The two pieces meet at 0.25, where both give 0.5, so there is no step in the tones.
        const float dd = cb <= 0.25f ? ((16 * cb - 12) * cb + 4) * cb : std::sqrt(cb);
        const float high = cb + (2 * cs - 1) * (dd - cb);
        return cs <= 0.5f ? low : high;
    }
};
struct VDifference {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    static VD_INLINE float pm(float s, float d, float sa, float da) { return std::abs(s * da - d * sa); }
    static VD_INLINE float f(float cb, float cs) { return std::abs(cb - cs); }
};
struct VExclusion {
    // sa·da·f(d/da, s/sa) without dividing.
    static constexpr bool premultiplied = true;
    static VD_INLINE float pm(float s, float d, float sa, float da) { return s * da + d * sa - 2 * s * d; }
    static VD_INLINE float f(float cb, float cs) { return cb + cs - 2 * cb * cs; }
};

VD_INLINE std::uint8_t byteOf(float unit) {
    // Adding 0.5 makes the cast below round to nearest: 0.5 becomes 128. The clamp comes first
    // because converting a float outside the target's range is undefined.
    const float v = std::min(std::max(unit * 255.0f + 0.5f, 0.0f), 255.0f);
    return std::uint8_t(int(v));
}

// Mixes the blended pixels into dst by coverage (none: replaces them).
VD_INLINE void applyCoverage(const u8* mixed, u8* dst, const u8* coverage, int n) {
    // Without coverage the blended pixels are final, and the old dst is no longer needed.
    if (!coverage) {
        std::copy_n(mixed, n * 4, dst);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const u32 cov = coverage[i];
        for (int c = 0; c < 4; ++c) dst[i * 4 + c] = u8(div255(mixed[i * 4 + c] * cov + dst[i * 4 + c] * (255 - cov)));
    }
}

// Works through the row in chunks: splits the pixels into one float array per channel, computes
// alpha, then colour, and packs the bytes again. The fixed chunk size keeps the buffers on the
// stack for a row of any length. dst is read in full for a chunk before that chunk is written.
template <typename B, int Step>
VD_INLINE void separableRowBody(const u8* src, u8* dst, const u8* coverage, int count) {
    constexpr int srcStep = Step;
    float s[4][kChunk], d[4][kChunk], out[4][kChunk];
    u8 mixed[kChunk * 4];
    constexpr float k = 1.0f / 255.0f;
    for (int done = 0; done < count; done += kChunk) {
        // The last chunk may be shorter; 300 pixels run as 128, 128 and 44.
        const int n = std::min(kChunk, count - done);
        const u8* sp = src + std::int64_t(done) * srcStep * 4;
        u8* dp = dst + std::int64_t(done) * 4;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) {
                // With Step 0 this fills the arrays with the one source pixel.
                s[c][i] = sp[i * srcStep * 4 + c] * k;
                d[c][i] = dp[i * 4 + c] * k;
            }
        for (int i = 0; i < n; ++i) out[3][i] = s[3][i] + d[3][i] - s[3][i] * d[3][i];
        // Tests whether B has a member of this name, not its value. A mode that declares it must
        // supply pm, which takes premultiplied channels; the others supply f on plain colour.
        if constexpr (requires { B::premultiplied; }) {
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < n; ++i) {
                    const float sa = s[3][i], da = d[3][i];
                    out[c][i] = s[c][i] * (1 - da) + d[c][i] * (1 - sa) + B::pm(s[c][i], d[c][i], sa, da);
                }
        } else {
            float invSa[kChunk], invDa[kChunk];
            for (int i = 0; i < n; ++i) {
                // A transparent pixel gets 0 instead of infinity. Its colour then counts as 0, and
                // the factor sa * da removes the blend term. The reciprocals are computed once and
                // serve all three channels.
                invSa[i] = s[3][i] > 0 ? 1 / s[3][i] : 0.0f;
                invDa[i] = d[3][i] > 0 ? 1 / d[3][i] : 0.0f;
            }
            for (int c = 0; c < 3; ++c)
                for (int i = 0; i < n; ++i) {
                    const float sa = s[3][i], da = d[3][i];
                    const float base = s[c][i] * (1 - da) + d[c][i] * (1 - sa);
                    const float cb = std::min(d[c][i] * invDa[i], 1.0f);
                    const float cs = std::min(s[c][i] * invSa[i], 1.0f);
                    out[c][i] = base + sa * da * B::f(cb, cs);
                }
        }
        for (int i = 0; i < n; ++i) {
            const u8 a = byteOf(out[3][i]);
            // Keeps the result premultiplied, as store does for the single pixels.
            for (int c = 0; c < 3; ++c) mixed[i * 4 + c] = std::min(byteOf(out[c][i]), a);
            mixed[i * 4 + 3] = a;
        }
        applyCoverage(mixed, dp, coverage ? coverage + done : nullptr, n);
    }
}

// Whether every one of count premultiplied pixels has alpha 255. Whole pixels are ANDed as words
// (alpha is the top byte of a little-endian RGBA word), which vectorises without shuffles.
VD_INLINE bool opaqueRun(const u8* pixels, int count) {
    static_assert(std::endian::native == std::endian::little);
    // Starts with all bits set, so one alpha below 255 is enough to clear a bit in the top byte:
    // 255 & 254 leaves 254. An empty run counts as opaque.
    u32 all = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        u32 word;
        std::memcpy(&word, pixels + std::int64_t(i) * 4, 4);
        all &= word;
    }
    return (all >> 24) == 0xFF;
}

// Copies src to dst eight pixels at a time for as long as they are opaque, where over is a
// copy, reading each pixel once: how many it copied (count when all were).
VD_INLINE int copyWhileOpaque(const u8* src, u8* dst, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Uint32x8 block;
        // Copying through memcpy puts no alignment demand on src.
        std::memcpy(&block, src + std::int64_t(i) * 4, sizeof block);
        // All eight words ANDed together in register, halving the lanes three times.
        Uint32x8 all = block & __builtin_shufflevector(block, block, 4, 5, 6, 7, 0, 1, 2, 3);
        all &= __builtin_shufflevector(all, all, 2, 3, 0, 1, 6, 7, 4, 5);
        all &= __builtin_shufflevector(all, all, 1, 0, 3, 2, 5, 4, 7, 6);
        // Stops before the first block with a pixel that is not opaque, without writing any of it,
        // so dst still holds the backdrop that blending needs there.
        if ((all[0] >> 24) != 0xFF) return i;
        std::memcpy(dst + std::int64_t(i) * 4, &block, sizeof block);
    }
    // Fewer than eight pixels are left; they are copied together or not at all.
    if (i == count || !opaqueRun(src + std::int64_t(i) * 4, count - i)) return i;
    std::memcpy(dst + std::int64_t(i) * 4, src + std::int64_t(i) * 4, std::size_t(count - i) * 4);
    return count;
}

template <int Step>
VD_INLINE void srcOverRowBody(const u8* src, u8* dst, const u8* coverage, int count) {
    constexpr int srcStep = Step;
    u8 mixed[kChunk * 4];
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        const u8* sp = src + std::int64_t(done) * srcStep * 4;
        u8* dp = dst + std::int64_t(done) * 4;
        // An opaque source hides what lies below. Where only a first part is opaque, the whole
        // chunk is blended as well: over those pixels it gives the copy again.
        if (srcStep == 1 && coverage == nullptr && copyWhileOpaque(sp, dp, n) == n) continue;
        for (int i = 0; i < n; ++i) {
            // Source over in integers as in IntSrcOver, with the same need for premultiplied
            // input.
            const u32 keep = 255 - sp[i * srcStep * 4 + 3];
            for (int c = 0; c < 4; ++c) mixed[i * 4 + c] = u8(sp[i * srcStep * 4 + c] + div255(dp[i * 4 + c] * keep));
        }
        applyCoverage(mixed, dp, coverage ? coverage + done : nullptr, n);
    }
}

template <typename B>
VD_INLINE void separableRowStep(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    // Turns the run-time step into a template argument, so that the loops are compiled with a
    // fixed stride. Anything but 1 is handled as 0, so callers must pass 0 or 1.
    if (srcStep == 1)
        separableRowBody<B, 1>(src, dst, coverage, count);
    else
        separableRowBody<B, 0>(src, dst, coverage, count);
}

VD_INLINE void srcOverRowStep(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    if (srcStep == 1)
        srcOverRowBody<1>(src, dst, coverage, count);
    else
        srcOverRowBody<0>(src, dst, coverage, count);
}

template <typename B>
void separableRowPortable(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    // This and the AVX2 variant call the same step function, so a change to a formula reaches both
    // paths.
    separableRowStep<B>(src, srcStep, dst, coverage, count);
}
void srcOverRowPortable(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    srcOverRowStep(src, srcStep, dst, coverage, count);
}

#if VD_HAVE_AVX2_PATH
template <typename B>
VD_AVX2 void separableRowAvx2(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    separableRowStep<B>(src, srcStep, dst, coverage, count);
}
VD_AVX2 void srcOverRowAvx2(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    srcOverRowStep(src, srcStep, dst, coverage, count);
}
#endif

template <typename B>
void separableRow(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
#if VD_HAVE_AVX2_PATH
    // Chosen at run time on each call, because the AVX2 instructions would fault on a processor
    // without them.
    if (useAvx2()) return separableRowAvx2<B>(src, srcStep, dst, coverage, count);
#endif
    separableRowPortable<B>(src, srcStep, dst, coverage, count);
}

void srcOverRow(const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
#if VD_HAVE_AVX2_PATH
    if (useAvx2()) return srcOverRowAvx2(src, srcStep, dst, coverage, count);
#endif
    srcOverRowPortable(src, srcStep, dst, coverage, count);
}

}  // namespace

// Blends count pixels of src into dst. A null coverage means full coverage. src and dst hold
// premultiplied RGBA, and srcStep is 1 for a row of pixels or 0 for one repeated colour.
void blendRow(BlendMode mode, const u8* src, int srcStep, u8* dst, const u8* coverage, int count) {
    switch (mode) {
        case BlendMode::clear:
            // Coverage makes this a partial erase: at coverage 51 a channel of 100 drops to 80.
            return loop<IntClear>(src, srcStep, dst, coverage, count);
        case BlendMode::src:
            return loop<IntSrc>(src, srcStep, dst, coverage, count);
        case BlendMode::dst:
            // The backdrop mixed with itself is the backdrop at any coverage, so nothing has to be
            // written.
            return;
        case BlendMode::srcOver:
            return srcOverRow(src, srcStep, dst, coverage, count);
        case BlendMode::dstOver:
            return loop<IntDstOver>(src, srcStep, dst, coverage, count);
        case BlendMode::srcIn:
            return loop<IntSrcIn>(src, srcStep, dst, coverage, count);
        case BlendMode::dstIn:
            return loop<IntDstIn>(src, srcStep, dst, coverage, count);
        case BlendMode::srcOut:
            return loop<IntSrcOut>(src, srcStep, dst, coverage, count);
        case BlendMode::dstOut:
            return loop<IntDstOut>(src, srcStep, dst, coverage, count);
        case BlendMode::srcATop:
            return loop<IntSrcATop>(src, srcStep, dst, coverage, count);
        case BlendMode::dstATop:
            return loop<IntDstATop>(src, srcStep, dst, coverage, count);
        case BlendMode::xorMode:
            return loop<IntXor>(src, srcStep, dst, coverage, count);
        case BlendMode::plus:
            return loop<IntPlus>(src, srcStep, dst, coverage, count);
        case BlendMode::modulate:
            return loop<IntModulate>(src, srcStep, dst, coverage, count);
        case BlendMode::screen:
            return separableRow<VScreen>(src, srcStep, dst, coverage, count);
        case BlendMode::overlay:
            return separableRow<VOverlay>(src, srcStep, dst, coverage, count);
        case BlendMode::darken:
            return separableRow<VDarken>(src, srcStep, dst, coverage, count);
        case BlendMode::lighten:
            return separableRow<VLighten>(src, srcStep, dst, coverage, count);
        case BlendMode::colorDodge:
            return separableRow<VColorDodge>(src, srcStep, dst, coverage, count);
        case BlendMode::colorBurn:
            return separableRow<VColorBurn>(src, srcStep, dst, coverage, count);
        case BlendMode::hardLight:
            return separableRow<VHardLight>(src, srcStep, dst, coverage, count);
        case BlendMode::softLight:
            return separableRow<VSoftLight>(src, srcStep, dst, coverage, count);
        case BlendMode::difference:
            return separableRow<VDifference>(src, srcStep, dst, coverage, count);
        case BlendMode::exclusion:
            return separableRow<VExclusion>(src, srcStep, dst, coverage, count);
        case BlendMode::multiply:
            return separableRow<VMultiply>(src, srcStep, dst, coverage, count);
        case BlendMode::hue:
            // These four modes need all three channels of a pixel together, so they do not fit the
            // channel-by-channel row code.
            return loop<NonSeparable<FHue>>(src, srcStep, dst, coverage, count);
        case BlendMode::saturation:
            return loop<NonSeparable<FSaturation>>(src, srcStep, dst, coverage, count);
        case BlendMode::color:
            return loop<NonSeparable<FColor>>(src, srcStep, dst, coverage, count);
        case BlendMode::luminosity:
            return loop<NonSeparable<FLuminosity>>(src, srcStep, dst, coverage, count);
    }
}

}  // namespace vd::kernels
