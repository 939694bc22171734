#include "engine/filters/distort/distort_pass.h"

#include "engine/filters/blur/directional_taps.h"
#include "engine/filters/distort/distort_tables.h"
#include "engine/filters/engine/run_in_bands.h"
#include "framework/canvas/programs/texel_reads.h"

#include <xsimd/xsimd.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace vd {

namespace {

using Batch = xsimd::batch<float>;
using Mask = xsimd::batch_bool<float>;
using program_math::Float4;

constexpr int kLanes = int(Batch::size);
constexpr float kPi = std::numbers::pi_v<float>;

enum Kind { twirl, pinch, spherize, zigzag, polar, table };

// What every pixel's place is worked from, as the program reads its uniforms.
struct Geometry {
    float left = 0, top = 0, right = 0, bottom = 0, cx = 0, cy = 0;
    float imageWidth = 0, imageHeight = 0;
    bool wrap = false;
    float p0 = 0, p1 = 0;
    int mode = 0;  // Spherize's axis, ZigZag's style, Polar Coordinates' direction
    // The table's offsets as it stores them, the columns' padded by a vector's lanes.
    std::vector<float> rowOffsets, columnOffsets;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float radius() const { return std::max(1.0f, std::min(width(), height()) / 2); }
};

struct Places {
    Batch x, y;
};

VD_INLINE Batch lengthOf(Batch x, Batch y) { return xsimd::sqrt(x * x + y * y); }

// The program's turn of (dx, dy) to distance from the centre and by angle turn.
VD_INLINE Places radial(const Geometry& g, Batch dx, Batch dy, Batch d, Batch distance, Batch turn) {
    const Batch scale = xsimd::select(d > Batch(1e-4f), distance / d, Batch(0.0f));
    const auto [sn, cs] = xsimd::sincos(turn);
    const Batch rx = dx * scale, ry = dy * scale;
    return {g.cx + rx * cs - ry * sn, g.cy + rx * sn + ry * cs};
}

template <Kind K>
VD_INLINE Places warped(const Geometry& g, Batch px, Batch py, int column, int row) {
    const Batch dx = px - g.cx, dy = py - g.cy;
    if constexpr (K == table) {
        const Batch shift = Batch::load_unaligned(g.columnOffsets.data() + (column - int(g.left)));
        return {px - g.rowOffsets[std::size_t(row - int(g.top))], py - shift};
    }
    const Batch d = lengthOf(dx, dy);
    const float radius = g.radius();
    if constexpr (K == twirl) {
        const Batch t = 1.0f - d / radius;
        const Places turned = radial(g, dx, dy, d, d, -g.p0 * t * t);
        const Mask inside = d < Batch(radius);
        return {xsimd::select(inside, turned.x, px), xsimd::select(inside, turned.y, py)};
    }
    if constexpr (K == pinch) {
        const float exponent = 1 - 0.9f * std::clamp(g.p0, -1.0f, 1.0f);
        const Batch scale = radius * xsimd::pow(d / radius, Batch(exponent)) / d;
        // A turn by nothing: the program's cosine 1 and sine 0 leave the sums as they are.
        const Mask inside = (d < Batch(radius)) & (d >= Batch(1e-4f));
        return {xsimd::select(inside, g.cx + dx * scale, px), xsimd::select(inside, g.cy + dy * scale, py)};
    }
    if constexpr (K == spherize) {
        const float hx = std::max(0.5f, g.width() / 2), hy = std::max(0.5f, g.height() / 2);
        const Batch ux = g.mode == 2 ? Batch(0.0f) : dx / hx, uy = g.mode == 1 ? Batch(0.0f) : dy / hy;
        const Batch r = lengthOf(ux, uy);
        const Batch bent = g.p0 >= 0 ? xsimd::asin(r) * 2.0f / kPi : xsimd::sin(r * kPi / 2.0f);
        const Batch k = (r + (bent - r) * std::abs(g.p0)) / r;
        const Mask inside = (r < Batch(1.0f)) & (r >= Batch(1e-5f));
        return {g.mode == 2 ? px : xsimd::select(inside, g.cx + dx * k, px),
                g.mode == 1 ? py : xsimd::select(inside, g.cy + dy * k, py)};
    }
    if constexpr (K == zigzag) {
        const Batch fade = 1.0f - d / radius;
        const Batch wave = g.p0 * xsimd::sin(d / radius * g.p1 * 2.0f * kPi) * fade;
        const float share = g.mode == 2 ? 0.5f : 1.0f;
        const Batch turn = g.mode == 1 ? Batch(0.0f) : share * wave / xsimd::max(d, Batch(1.0f));
        const Batch along = g.mode == 0 ? Batch(0.0f) : share * wave;
        const Places turned = radial(g, dx, dy, d, d + along, turn);
        const Mask inside = d < Batch(radius);
        return {xsimd::select(inside, turned.x, px), xsimd::select(inside, turned.y, py)};
    }
    if constexpr (K == polar) {
        const float reach = std::hypot(g.width(), g.height()) / 2;
        if (g.mode == 0) {
            Batch angle = xsimd::atan2(dx, -dy);
            angle = xsimd::select(angle < Batch(0.0f), angle + 2 * kPi, angle);
            return {g.left + angle / (2 * kPi) * g.width(), g.top + d / reach * g.height()};
        }
        const Batch angle = (px - g.left) / g.width() * 2.0f * kPi;
        const Batch r = (py - g.top) / g.height() * reach;
        return {g.cx + r * xsimd::sin(angle), g.cy - r * xsimd::cos(angle)};
    }
}

VD_INLINE Batch wrapInto(Batch v, float low, float span) { return low + (v - low) - span * xsimd::floor((v - low) / span); }

// std::clamp's answer, not a number staying one.
VD_INLINE Batch clampInto(Batch v, float low, float high) {
    return xsimd::select(v < Batch(low), Batch(low), xsimd::select(Batch(high) < v, Batch(high), v));
}

VD_INLINE Float4 asLanes(Batch b) {
    Float4 lanes;
    b.store_unaligned(reinterpret_cast<float*>(&lanes));
    return lanes;
}

#ifdef __SSE2__
// Four pixels' channel words packed to bytes, the pixels where keep is clear transparent, each
// colour held to its alpha.
VD_INLINE void storeWords(const __m128i (&words)[4], Mask keep, std::uint8_t* out) {
    const __m128i bytes = _mm_and_si128(
        _mm_packus_epi16(_mm_packs_epi32(words[0], words[1]), _mm_packs_epi32(words[2], words[3])),
        _mm_castps_si128(__m128(keep)));
    const __m128i alpha = _mm_srli_epi32(bytes, 24);
    const __m128i spread = _mm_or_si128(_mm_or_si128(alpha, _mm_slli_epi32(alpha, 8)),
                                        _mm_or_si128(_mm_slli_epi32(alpha, 16), _mm_slli_epi32(alpha, 24)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_min_epu8(bytes, spread));
}
#endif

// Four pixels' levels stored as the row shader stores a program's colour (each lane as
// directional_taps::storeLanes rounds it, the colour held to the alpha), the pixels where keep
// is clear transparent.
VD_INLINE void storeFour(const Float4* levels, Mask keep, std::uint8_t* out) {
#ifndef __SSE2__
    for (int k = 0; k < 4; ++k) {
        if (keep.get(std::size_t(k)))
            directional_taps::storeLanes(levels[k] * (1.0f / 255.0f), out + 4 * k);
        else
            std::memset(out + 4 * k, 0, 4);
    }
#else
    __m128i words[4];
    for (int k = 0; k < 4; ++k) {
        const __m128 unit = _mm_min_ps(_mm_max_ps(__m128(levels[k] * (1.0f / 255.0f)), _mm_setzero_ps()),
                                       _mm_set1_ps(1.0f));
        words[k] = _mm_cvttps_epi32(
            _mm_min_ps(_mm_add_ps(_mm_mul_ps(unit, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)), _mm_set1_ps(255.0f)));
    }
    storeWords(words, keep, out);
#endif
}

#ifdef __SSE2__
// Four bilinear reads at texel places (centres at + 0.5) stored as storeFour stores them, when
// all four lie inside the image (false otherwise, with nothing stored): the weights in 14-bit
// fixed point, summing to one exactly, two texels of four channels in one multiply-add, within a
// twentieth of a level of the float reads.
VD_INLINE bool storeFourInside(const FragmentSampler& source, Batch x, Batch y, Mask keep, std::uint8_t* out) {
    constexpr float kOne = float(1 << 14);
    const Batch fx = x - 0.5f, fy = y - 0.5f;
    const Mask inside = (fx >= Batch(0.0f)) & (fy >= Batch(0.0f)) & (fx < Batch(float(source.width - 1))) &
                        (fy < Batch(float(source.height - 1)));
    if (!xsimd::all(inside)) return false;
    const __m128i x0 = _mm_cvttps_epi32(__m128(fx)), y0 = _mm_cvttps_epi32(__m128(fy));
    const Batch tx = fx - Batch(_mm_cvtepi32_ps(x0)), ty = fy - Batch(_mm_cvtepi32_ps(y0));
    const __m128i both = _mm_cvttps_epi32(__m128(tx * ty * kOne + 0.5f));
    const __m128i right = _mm_sub_epi32(_mm_cvttps_epi32(__m128(tx * kOne + 0.5f)), both);
    const __m128i lower = _mm_sub_epi32(_mm_cvttps_epi32(__m128(ty * kOne + 0.5f)), both);
    const __m128i left = _mm_sub_epi32(_mm_sub_epi32(_mm_sub_epi32(_mm_set1_epi32(1 << 14), right), lower), both);
    const __m128i low16 = _mm_set1_epi32(0xFFFF);
    alignas(16) std::int32_t topWeights[4], bottomWeights[4], columns[4], rows[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(topWeights), _mm_or_si128(_mm_and_si128(left, low16), _mm_slli_epi32(right, 16)));
    _mm_store_si128(reinterpret_cast<__m128i*>(bottomWeights),
                    _mm_or_si128(_mm_and_si128(lower, low16), _mm_slli_epi32(both, 16)));
    _mm_store_si128(reinterpret_cast<__m128i*>(columns), x0);
    _mm_store_si128(reinterpret_cast<__m128i*>(rows), y0);
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi32(1 << 13);
    __m128i sums[4];
    for (int k = 0; k < 4; ++k) {
        std::uint64_t top, bottom;
        program_math::insidePairs(source, columns[k], rows[k], top, bottom);
        const __m128i t = _mm_cvtsi64_si128(std::int64_t(top)), b = _mm_cvtsi64_si128(std::int64_t(bottom));
        // Each channel's left and right texel side by side.
        const __m128i tp = _mm_unpacklo_epi8(_mm_unpacklo_epi8(t, _mm_srli_si128(t, 4)), zero);
        const __m128i bp = _mm_unpacklo_epi8(_mm_unpacklo_epi8(b, _mm_srli_si128(b, 4)), zero);
        const __m128i sum = _mm_add_epi32(_mm_madd_epi16(tp, _mm_set1_epi32(topWeights[k])),
                                          _mm_madd_epi16(bp, _mm_set1_epi32(bottomWeights[k])));
        sums[k] = _mm_srai_epi32(_mm_add_epi32(sum, half), 14);
    }
    storeWords(sums, keep, out);
    return true;
}
#endif

// The frame's pixels of one row, from column left on, kLanes at a time; out is that pixel's place.
template <Kind K>
void drawFrameRow(const Geometry& g, const FragmentSampler& source, int row, std::uint8_t* out, int count) {
    alignas(16) static constexpr float kSteps[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    static_assert(kLanes == 4, "the sampler reads four places a call");
    const Batch steps = Batch::load_aligned(kSteps), py(float(row) + 0.5f);
    const int first = int(g.left);
    for (int i = 0; i < count; i += kLanes) {
        const int column = first + i;
        Places s = warped<K>(g, float(column) + steps, py, column, row);
        if (g.wrap) {
            s = {wrapInto(s.x, g.left, g.width()), wrapInto(s.y, g.top, g.height())};
        } else {
            s = {clampInto(s.x, g.left + 0.5f, g.right - 0.5f), clampInto(s.y, g.top + 0.5f, g.bottom - 0.5f)};
        }
        // Finite exactly where a value less itself is zero; elsewhere the sampler reads transparent.
        const Mask finite = (s.x - s.x == Batch(0.0f)) & (s.y - s.y == Batch(0.0f));
        const Batch x = xsimd::select(finite, s.x / g.imageWidth * g.imageWidth, Batch(0.0f));
        const Batch y = xsimd::select(finite, s.y / g.imageHeight * g.imageHeight, Batch(0.0f));
        const bool whole = count - i >= kLanes;
        std::uint8_t last[4 * kLanes];
        std::uint8_t* to = whole ? out + 4 * i : last;
#ifdef __SSE2__
        if (!storeFourInside(source, x, y, finite, to))
#endif
        {
            Float4 levels[kLanes];
            program_math::linearTexelLevels<kLanes>(source, asLanes(x), asLanes(y), levels);
            storeFour(levels, finite, to);
        }
        if (!whole) std::memcpy(out + 4 * i, last, std::size_t(count - i) * 4);
    }
}

template <Kind K>
void drawRows(const Geometry& g, const QImage& packed, const BandSlice& slice, std::uint8_t* rows) {
    const FragmentSampler source{packed.constBits(), packed.width(), packed.height(), packed.bytesPerLine(),
                                 SamplerFilter::linear};
    const int width = packed.width(), first = int(g.left), count = int(g.right) - first;
    for (int y = slice.start; y < slice.end; ++y) {
        std::uint8_t* out = rows + qsizetype(y - slice.start) * width * 4;
        const std::uint8_t* in = packed.constScanLine(y);
        // Outside the frame the program keeps each pixel.
        if (y < int(g.top) || y >= int(g.bottom)) {
            std::memcpy(out, in, std::size_t(width) * 4);
            continue;
        }
        std::memcpy(out, in, std::size_t(first) * 4);
        std::memcpy(out + qsizetype(first + count) * 4, in + qsizetype(first + count) * 4,
                    std::size_t(width - first - count) * 4);
        drawFrameRow<K>(g, source, y, out + qsizetype(first) * 4, count);
    }
}

struct GeometryOf {
    Geometry& g;
    Kind operator()(const DistortTwirl& m) const {
        g.p0 = float(m.angle);
        return twirl;
    }
    Kind operator()(const DistortPinch& m) const {
        g.p0 = float(std::clamp(m.amount, -1.0, 1.0));
        return pinch;
    }
    Kind operator()(const DistortSpherize& m) const {
        g.p0 = float(std::clamp(m.amount, -1.0, 1.0));
        g.mode = int(m.axis);
        return spherize;
    }
    Kind operator()(const DistortZigZag& m) const {
        g.p0 = float(m.amplitude);
        g.p1 = float(m.ridges);
        g.mode = int(m.style);
        return zigzag;
    }
    Kind operator()(const DistortPolar& m) const {
        g.mode = int(m.direction);
        return polar;
    }
    Kind operator()(const DistortOffsetTable& m) const {
        for (float v : m.rowOffsets) g.rowOffsets.push_back(storedOffset(v));
        for (float v : m.columnOffsets) g.columnOffsets.push_back(storedOffset(v));
        g.columnOffsets.resize(g.columnOffsets.size() + kLanes, 0.0f);
        return table;
    }
    // Never drawn here: distortPassDraws sends a displacement map to the program.
    Kind operator()(const DistortDisplace&) const { return table; }
};

using RowsDrawer = void (*)(const Geometry&, const QImage&, const BandSlice&, std::uint8_t*);

RowsDrawer drawerOf(Kind kind) {
    switch (kind) {
        case twirl:
            return drawRows<twirl>;
        case pinch:
            return drawRows<pinch>;
        case spherize:
            return drawRows<spherize>;
        case zigzag:
            return drawRows<zigzag>;
        case polar:
            return drawRows<polar>;
        case table:
            break;
    }
    return drawRows<table>;
}

}  // namespace

bool distortPassDraws(const DistortMapping& mapping) { return !std::holds_alternative<DistortDisplace>(mapping); }

Task<QImage> distortPass(QImage packed, DistortEdges edges, QRectF frame, DistortMapping mapping, QPointF centre,
                         FilterRunContext context) {
    auto geometry = std::make_shared<Geometry>();
    geometry->left = float(frame.left());
    geometry->top = float(frame.top());
    geometry->right = float(frame.right());
    geometry->bottom = float(frame.bottom());
    geometry->cx = float(centre.x());
    geometry->cy = float(centre.y());
    geometry->imageWidth = float(packed.width());
    geometry->imageHeight = float(packed.height());
    geometry->wrap = edges == DistortEdges::wrap;
    const RowsDrawer draw = drawerOf(std::visit(GeometryOf{*geometry}, mapping));
    const int width = packed.width(), height = packed.height();
    // Every band reads the whole image: a place may land anywhere in the frame.
    auto source = std::make_shared<const QImage>(packed);
    QByteArray pixels = viewFilterPixels(*source);
    const BandRunOptions options{32, 0, kCancellableBandPixels, source};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    BandWriter writer = [geometry, source, draw](const BandSlice& slice, std::uint8_t* rows) {
        draw(*geometry, *source, slice, rows);
    };
    std::optional<QByteArray> bytes = co_await runInBands(height, context.isCancelled, 0, std::move(pixels), width,
                                                          std::move(writer), options);
    if (!bytes) throw FilterCancelledSignal();
    co_return imageFromFilterPixels(std::move(*bytes), width, height);
}

}  // namespace vd
