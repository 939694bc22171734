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

enum Kind { twirl, pinch, spherize, zigzag, polar, table, displace };

// A displacement map's reads: its texel columns for each frame column and its texel rows for
// each frame row, worked once a pass as the program's sampler works them at each pixel (both
// fits read the map at a place that depends on the column alone across and the row alone down).
struct MapReads {
    QImage map;
    FragmentSampler sampler;
    float horizontalScale = 0, verticalScale = 0;
    // Byte offsets of the left and right texel in a map row, and the weight of the right one; a
    // column whose place is not a number reads transparent.
    std::vector<std::int64_t> left, right;
    std::vector<float> across;
    std::vector<bool> readable;
    // The same down the frame's rows: the upper and lower map rows and the lower one's weight.
    std::vector<const std::uint8_t*> upper, lower;
    std::vector<float> down;
    std::vector<bool> readableRow;
};

// What every pixel's place is worked from, as the program reads its uniforms.
struct Geometry {
    float left = 0, top = 0, right = 0, bottom = 0, cx = 0, cy = 0;
    bool wrap = false;
    float p0 = 0, p1 = 0;
    int mode = 0;  // Spherize's axis, ZigZag's style, Polar Coordinates' direction
    // The table's offsets as it stores them, the columns' padded by a vector's lanes.
    std::vector<float> rowOffsets, columnOffsets;
    MapReads map;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    float radius() const { return std::max(1.0f, std::min(width(), height()) / 2); }
};

struct Places {
    Batch x, y;
};

// The turn and scale a pixel's offset from the centre takes to its source place: the place is
// the centre plus (a dx - b dy, b dx + a dy); Spherize's one factor k stands in a alone.
struct Turn {
    Batch a, b;
};

VD_INLINE Turn unturned() { return {Batch(1.0f), Batch(0.0f)}; }

VD_INLINE Turn turnOf(Batch scale, Batch angle) {
    const auto [sn, cs] = xsimd::sincos(angle);
    return {scale * cs, scale * sn};
}

// The turn of the pixels at (dx, dy) from the centre, which depends on their distance alone (and,
// for Spherize, on each axis' distance): a pixel and its mirror across the centre's column take
// the same one.
template <Kind K>
VD_INLINE Turn turned(const Geometry& g, Batch dx, Batch dy) {
    const float radius = g.radius(), perRadius = 1 / radius;
    const Batch d2 = dx * dx + dy * dy;
    if constexpr (K == twirl) {
        const Batch d = xsimd::sqrt(d2);
        const Batch t = 1.0f - d * perRadius;
        // At the centre itself every place is the centre's.
        const Turn turn = turnOf(xsimd::select(d > Batch(1e-4f), Batch(1.0f), Batch(0.0f)), -g.p0 * t * t);
        const Mask inside = d < Batch(radius);
        return {xsimd::select(inside, turn.a, Batch(1.0f)), xsimd::select(inside, turn.b, Batch(0.0f))};
    }
    if constexpr (K == pinch) {
        // radius (d / radius)^e / d, as a power of the squared distance: no root, no division.
        const float exponent = 1 - 0.9f * std::clamp(g.p0, -1.0f, 1.0f);
        const Batch scale = xsimd::exp((exponent - 1) * 0.5f * xsimd::log(d2 * (perRadius * perRadius)));
        const Mask inside = (d2 < Batch(radius * radius)) & (d2 >= Batch(1e-8f));
        return {xsimd::select(inside, scale, Batch(1.0f)), Batch(0.0f)};
    }
    if constexpr (K == spherize) {
        const float perX = 1 / std::max(0.5f, g.width() / 2), perY = 1 / std::max(0.5f, g.height() / 2);
        const Batch ux = g.mode == 2 ? Batch(0.0f) : dx * perX, uy = g.mode == 1 ? Batch(0.0f) : dy * perY;
        const Batch r = xsimd::sqrt(ux * ux + uy * uy);
        const Batch bent = g.p0 >= 0 ? xsimd::asin(r) * (2.0f / kPi) : xsimd::sin(r * (kPi / 2.0f));
        const Batch k = (r + (bent - r) * std::abs(g.p0)) / r;
        const Mask inside = (r < Batch(1.0f)) & (r >= Batch(1e-5f));
        return {xsimd::select(inside, k, Batch(1.0f)), Batch(0.0f)};
    }
    if constexpr (K == zigzag) {
        const Batch d = xsimd::sqrt(d2);
        const Batch u = d * perRadius;
        const Batch wave = g.p0 * xsimd::sin(u * (g.p1 * 2.0f * kPi)) * (1.0f - u);
        const float share = g.mode == 2 ? 0.5f : 1.0f;
        const Batch along = g.mode == 0 ? Batch(0.0f) : share * wave;
        const Batch scale = xsimd::select(d > Batch(1e-4f), (d + along) / d, Batch(0.0f));
        const Turn turn = g.mode == 1 ? Turn{scale, Batch(0.0f)}
                                      : turnOf(scale, share * wave / xsimd::max(d, Batch(1.0f)));
        const Mask inside = d < Batch(radius);
        return {xsimd::select(inside, turn.a, Batch(1.0f)), xsimd::select(inside, turn.b, Batch(0.0f))};
    }
    return unturned();
}

// The turns of one frame row's pixels into a and b, from the frame's first column on (padded by
// a vector's lanes). When the centre's column lies on a pixel edge or centre, each pixel short of
// it takes its mirror's turn: the trigonometry runs for one side only.
template <Kind K>
void turnsOfRow(const Geometry& g, float dy, float* a, float* b) {
    alignas(16) static constexpr float kSteps[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    const Batch steps = Batch::load_aligned(kSteps);
    const int first = int(g.left), end = int(g.right);
    const auto work = [&](int from, int to) {
        for (int column = from; column < to; column += kLanes) {
            const Turn turn = turned<K>(g, float(column) + steps - g.cx, Batch(dy));
            turn.a.store_unaligned(a + (column - first));
            turn.b.store_unaligned(b + (column - first));
        }
    };
    // Column j mirrors column axis - j.
    const float axis = 2 * g.cx - 1;
    if (!(axis == std::floor(axis) && std::abs(axis) < float(1 << 24))) return work(first, end);
    const int m = int(axis);
    const int mid = std::clamp(int(std::ceil(axis / 2)), first, end);
    const int direct = mid >= end ? mid : std::clamp(m - end + 1, first, mid);
    // The columns whose mirrors lie past the row first: the second run may overwrite their lanes' spill.
    work(first, direct);
    work(mid, end);
    for (int column = direct; column < mid; ++column) {
        a[column - first] = a[m - column - first];
        b[column - first] = b[m - column - first];
    }
}

// Displace's source places of one frame row into xs and ys, read from the map as the program's
// sampler reads it.
void displacedRow(const Geometry& g, int row, float* xs, float* ys) {
    const MapReads& m = g.map;
    const std::size_t r = std::size_t(row - int(g.top));
    const float py = float(row) + 0.5f, down = m.down[r];
    const std::uint8_t* upper = m.upper[r];
    const std::uint8_t* lower = m.lower[r];
    constexpr float k = 1.0f / 255.0f;
    for (std::size_t i = 0; i < m.across.size(); ++i) {
        float red = 0.5f, green = 0.5f;
        if (m.readableRow[r] && m.readable[i]) {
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
        xs[i] = float(int(g.left) + int(i)) + 0.5f + (red * 255 - 128) / 128 * m.horizontalScale;
        ys[i] = py + (green * 255 - 128) / 128 * m.verticalScale;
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

// The frame's pixels of one row, kLanes at a time from its first column on: placesOf(i) answers
// the source places of the pixels from the row's i-th on; out is the first one's pixel.
template <typename PlacesOf>
VD_INLINE void sampleRow(const Geometry& g, const FragmentSampler& source, std::uint8_t* out, int count,
                         PlacesOf placesOf) {
    static_assert(kLanes == 4, "the sampler reads four places a call");
    for (int i = 0; i < count; i += kLanes) {
        Places s = placesOf(i);
        if (g.wrap) {
            s = {wrapInto(s.x, g.left, g.width()), wrapInto(s.y, g.top, g.height())};
        } else {
            s = {clampInto(s.x, g.left + 0.5f, g.right - 0.5f), clampInto(s.y, g.top + 0.5f, g.bottom - 0.5f)};
        }
        // Finite exactly where a value less itself is zero; elsewhere the sampler reads transparent.
        const Mask finite = (s.x - s.x == Batch(0.0f)) & (s.y - s.y == Batch(0.0f));
        const Batch x = xsimd::select(finite, s.x, Batch(0.0f)), y = xsimd::select(finite, s.y, Batch(0.0f));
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

// A band's room for one row's turns or places, padded by a vector's lanes.
struct RowScratch {
    explicit RowScratch(int count) : a(std::size_t(count + kLanes)), b(std::size_t(count + kLanes)) {}
    std::vector<float> a, b;
};

template <Kind K>
void drawFrameRow(const Geometry& g, const FragmentSampler& source, int row, std::uint8_t* out, int count,
                  RowScratch& scratch) {
    alignas(16) static constexpr float kSteps[4] = {0.5f, 1.5f, 2.5f, 3.5f};
    const Batch steps = Batch::load_aligned(kSteps), py(float(row) + 0.5f);
    const float start = float(int(g.left));
    const auto pixelsAt = [&](int i) { return start + float(i) + steps; };
    if constexpr (K == table) {
        const Batch shift(g.rowOffsets[std::size_t(row - int(g.top))]);
        sampleRow(g, source, out, count, [&](int i) {
            return Places{pixelsAt(i) - shift, py - Batch::load_unaligned(g.columnOffsets.data() + i)};
        });
    } else if constexpr (K == displace) {
        displacedRow(g, row, scratch.a.data(), scratch.b.data());
        sampleRow(g, source, out, count, [&](int i) {
            return Places{Batch::load_unaligned(scratch.a.data() + i), Batch::load_unaligned(scratch.b.data() + i)};
        });
    } else if constexpr (K == polar) {
        const float reach = std::hypot(g.width(), g.height()) / 2;
        const Batch dy = py - g.cy;
        sampleRow(g, source, out, count, [&](int i) {
            const Batch px = pixelsAt(i);
            if (g.mode == 0) {
                const Batch dx = px - g.cx;
                Batch angle = xsimd::atan2(dx, -dy);
                angle = xsimd::select(angle < Batch(0.0f), angle + 2 * kPi, angle);
                return Places{g.left + angle / (2 * kPi) * g.width(),
                              g.top + xsimd::sqrt(dx * dx + dy * dy) / reach * g.height()};
            }
            const Batch angle = (px - g.left) / g.width() * 2.0f * kPi;
            const Batch r = (py - g.top) / g.height() * reach;
            return Places{g.cx + r * xsimd::sin(angle), g.cy - r * xsimd::cos(angle)};
        });
    } else {
        const float dy = float(row) + 0.5f - g.cy;
        turnsOfRow<K>(g, dy, scratch.a.data(), scratch.b.data());
        sampleRow(g, source, out, count, [&](int i) {
            const Batch dx = pixelsAt(i) - g.cx;
            const Batch a = Batch::load_unaligned(scratch.a.data() + i);
            if constexpr (K == spherize)
                return Places{g.mode == 2 ? dx + g.cx : g.cx + dx * a, g.mode == 1 ? py : g.cy + dy * a};
            const Batch b = Batch::load_unaligned(scratch.b.data() + i);
            return Places{g.cx + a * dx - b * dy, g.cy + b * dx + a * dy};
        });
    }
}

template <Kind K>
void drawRows(const Geometry& g, const QImage& packed, const BandSlice& slice, std::uint8_t* rows) {
    const FragmentSampler source{packed.constBits(), packed.width(), packed.height(), packed.bytesPerLine(),
                                 SamplerFilter::linear};
    const int width = packed.width(), first = int(g.left), count = int(g.right) - first;
    RowScratch scratch(count);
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
        drawFrameRow<K>(g, source, y, out + qsizetype(first) * 4, count, scratch);
    }
}

// Where the program's sampler reads a map at a normalised place u of a side of size texels: the
// texel before and after it (clamped into the side) and the one after's weight; false where the
// place is not a number.
bool mapReadAt(float u, int size, int& before, int& after, float& weight) {
    const float f = u * float(size) - 0.5f;
    if (!std::isfinite(f)) return false;
    weight = f - std::floor(f);
    const int index = kernels::floorToIndex(f);
    before = std::clamp(index, 0, size - 1);
    after = std::clamp(index + 1, 0, size - 1);
    return true;
}

// A map that is missing reads the image itself, as the program read it.
void readMapOnce(Geometry& g, const DistortDisplace& m, const QImage& packed) {
    MapReads& reads = g.map;
    reads.map = m.map.isNull() ? packed : m.map.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    reads.sampler = {reads.map.constBits(), reads.map.width(), reads.map.height(), reads.map.bytesPerLine(),
                     SamplerFilter::linear};
    reads.horizontalScale = float(m.horizontalScale);
    reads.verticalScale = float(m.verticalScale);
    const bool tile = m.fit == DisplaceFit::tile;
    const float perUnit = float(m.pixelsPerUnit > 0 ? m.pixelsPerUnit : 1);
    const float mapWidth = std::max(1.0f, float(reads.map.width())), mapHeight = std::max(1.0f, float(reads.map.height()));
    // The program's wrap of a tile's place into the map, then normalised.
    const auto placeAt = [&](float p, float low, float span, float mapSide) {
        const float v = (p - low) / perUnit;
        return tile ? (v - mapSide * std::floor(v / mapSide)) / mapSide : (p - low) / span;
    };
    for (int column = int(g.left); column < int(g.right); ++column) {
        int before = 0, after = 0;
        float weight = 0;
        reads.readable.push_back(
            mapReadAt(placeAt(float(column) + 0.5f, g.left, g.width(), mapWidth), reads.map.width(), before, after, weight));
        reads.left.push_back(std::int64_t(before) * 4);
        reads.right.push_back(std::int64_t(after) * 4);
        reads.across.push_back(weight);
    }
    for (int row = int(g.top); row < int(g.bottom); ++row) {
        int before = 0, after = 0;
        float weight = 0;
        reads.readableRow.push_back(
            mapReadAt(placeAt(float(row) + 0.5f, g.top, g.height(), mapHeight), reads.map.height(), before, after, weight));
        reads.upper.push_back(reads.map.constScanLine(before));
        reads.lower.push_back(reads.map.constScanLine(after));
        reads.down.push_back(weight);
    }
}

struct GeometryOf {
    Geometry& g;
    const QImage& packed;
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
    Kind operator()(const DistortDisplace& m) const {
        readMapOnce(g, m, packed);
        return displace;
    }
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
        case displace:
            return drawRows<displace>;
        case table:
            break;
    }
    return drawRows<table>;
}

}  // namespace

Task<QImage> distortPass(QImage packed, DistortEdges edges, QRectF frame, DistortMapping mapping, QPointF centre,
                         FilterRunContext context) {
    auto geometry = std::make_shared<Geometry>();
    geometry->left = float(frame.left());
    geometry->top = float(frame.top());
    geometry->right = float(frame.right());
    geometry->bottom = float(frame.bottom());
    geometry->cx = float(centre.x());
    geometry->cy = float(centre.y());
    geometry->wrap = edges == DistortEdges::wrap;
    const RowsDrawer draw = drawerOf(std::visit(GeometryOf{*geometry, packed}, mapping));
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
