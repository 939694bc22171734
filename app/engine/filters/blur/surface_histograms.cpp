#include "engine/filters/blur/surface_histograms.h"

#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/clamped_window.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace vd {

namespace {

constexpr int kSurfaceLevels = 256;
// Output columns a strip holds at the least: with its reach on either side, a kilobyte of
// histogram a column, it stays in the core's second-level cache.
constexpr int kSurfaceStripColumns = 128;

// The band's alpha and each channel's straight levels, plane by plane.
struct SurfacePlanes {
    std::vector<std::uint8_t> alpha;
    std::array<std::vector<std::uint8_t>, 3> straight;

    explicit SurfacePlanes(const BandSlice& slice) {
        const auto count = std::size_t(slice.bytes.size() / 4);
        alpha.resize(count);
        for (std::vector<std::uint8_t>& plane : straight) plane.resize(count);
        const auto* p = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
        for (std::size_t i = 0; i < count; ++i) {
            const int a = p[4 * i + 3];
            alpha[i] = std::uint8_t(a);
            for (int k = 0; k < 3; ++k) {
                const int v = p[4 * i + k];
                straight[k][i] = a == 255 ? std::uint8_t(v)
                                 : a == 0 ? 0
                                          : std::uint8_t(std::min(255, (v * 255 + a / 2) / a));
            }
        }
    }
};

// The tent of half width t over the 2 t - 1 levels around a pixel's own, lowest first, and each
// weight times its distance from the pixel's own level (which keeps the sums in 32 bits for twice
// the radius), with zeros either side. A tent up to 256 levels wide is read whole, in lanes of
// eight, from the lowest level it reaches; a wider one over the 256 levels alone, where it can
// weigh anything: the same number of lanes at every pixel either way.
struct SurfaceTent {
    static constexpr int kPad = kSurfaceLevels;
    int threshold, lanes;
    bool wide;
    std::vector<std::int32_t> weight, placed;

    explicit SurfaceTent(int t)
        : threshold(t),
          lanes(std::min((2 * t - 1 + 7) / 8 * 8, kSurfaceLevels)),
          wide(2 * t - 1 > kSurfaceLevels),
          weight(std::size_t(2 * kPad + 2 * t + 8), 0),
          placed(weight) {
        for (int j = 0; j < 2 * t - 1; ++j) {
            const int distance = j - (t - 1);
            weight[std::size_t(kPad + j)] = t - std::abs(distance);
            placed[std::size_t(kPad + j)] = weight[std::size_t(kPad + j)] * distance;
        }
    }
};

// One channel's work on the output columns first .. last - 1 of the band.
struct SurfaceStrip {
    const BandSlice* slice;
    const std::uint8_t* alpha;
    const std::uint8_t* levels;
    const SurfaceTent* tent;
    int channel, radius, first, last;
    std::uint8_t* out;  // the band's own rows, packed
};

// The buffers a band's strips reuse.
template <typename Count>
struct SurfaceScratch {
    std::vector<Count> columns, startWindow, window, multiplicity;
};

template <typename Count>
VD_INLINE void slideWindow(Count* __restrict__ window, const Count* __restrict__ added,
                           const Count* __restrict__ removed) {
    for (int b = 0; b < kSurfaceLevels; ++b) window[b] += added[b] - removed[b];
}

// The tent's sums around level v; window holds the window's levels from level 0, with zeros below
// and above as far as a tent reads.
template <typename Count, typename Sum>
VD_INLINE void tentSums(const Count* __restrict__ window, int v, const SurfaceTent& tent, Sum& weight, Sum& placed) {
    const int lowest = v - tent.threshold + 1, first = tent.wide ? 0 : lowest;
    const Count* __restrict__ h = window + first;
    const std::int32_t* __restrict__ w = tent.weight.data() + SurfaceTent::kPad + (first - lowest);
    const std::int32_t* __restrict__ p = tent.placed.data() + SurfaceTent::kPad + (first - lowest);
    Sum sumWeight = 0, sumPlaced = 0;
    for (int j = 0; j < tent.lanes; ++j) {
        sumWeight += Sum(h[j]) * w[j];
        sumPlaced += Sum(h[j]) * p[j];
    }
    weight = sumWeight;
    placed = sumPlaced;
}

// The rounded weighted mean, premultiplied again; the pixel's own level v always weighs
// something. offset: the weights times their distances from v, so the mean is v + offset / weight
// rounded, the same integer as the weighted levels' sum divided and rounded.
template <typename Sum>
VD_INLINE std::uint8_t surfaceLevel(int v, Sum offset, Sum weight, int alpha) {
    const Sum shifted = offset + weight / 2;
    const Sum floored = shifted / weight - Sum(shifted % weight < 0);
    const int mean = v + int(floored);
    return std::uint8_t((alpha * mean + 127) / 255);
}

template <typename Count, typename Sum>
VD_INLINE void surfaceStripBody(const SurfaceStrip& s, SurfaceScratch<Count>& scratch) {
    const BandSlice& slice = *s.slice;
    const int width = slice.width, radius = s.radius;
    const int lo = std::max(0, s.first - radius), hi = std::min(width - 1, s.last - 1 + radius);
    scratch.columns.assign(std::size_t(hi - lo + 1) * kSurfaceLevels, 0);
    scratch.startWindow.assign(kSurfaceLevels, 0);
    // The window's levels with zeros either side, as far as a tent reads past 0 and 255.
    const int t = s.tent->threshold;
    scratch.window.assign(std::size_t(2 * t + kSurfaceLevels + 16), 0);
    scratch.multiplicity.assign(std::size_t(hi - lo + 1), 0);
    forClampedWindow(s.first, radius, width,
                     [&](int c, int count) { scratch.multiplicity[std::size_t(c - lo)] = count; });
    Count* columns = scratch.columns.data();
    Count* start = scratch.startWindow.data();
    const Count* multiplicity = scratch.multiplicity.data();
    // The strip's first window follows the columns' rows, so no row begins by summing them.
    const auto addRow = [&](int y, int count) {
        const qsizetype row = slice.rowStart(y);
        for (int c = lo; c <= hi; ++c) {
            const Count a = s.alpha[row + c];
            if (a == 0) continue;
            const int v = s.levels[row + c];
            const Count d = a * Count(count);
            columns[std::size_t(c - lo) * kSurfaceLevels + v] += d;
            start[v] += d * multiplicity[c - lo];
        }
    };
    forClampedWindow(slice.start, radius, slice.height, addRow);
    Count* window = scratch.window.data() + t;
    for (int y = slice.start; y < slice.end; ++y) {
        std::copy_n(start, kSurfaceLevels, window);
        const qsizetype row = slice.rowStart(y);
        std::uint8_t* line = s.out + qsizetype(y - slice.start) * width * 4;
        for (int x = s.first; x < s.last; ++x) {
            if (x > s.first) {
                const int added = std::min(x + radius, width - 1), removed = std::max(x - radius - 1, 0);
                if (added != removed)
                    slideWindow(window, columns + std::size_t(added - lo) * kSurfaceLevels,
                                columns + std::size_t(removed - lo) * kSurfaceLevels);
            }
            const int a = s.alpha[row + x];
            if (a == 0) continue;
            const int v = s.levels[row + x];
            Sum weight, placed;
            tentSums(window, v, *s.tent, weight, placed);
            line[4 * x + s.channel] = surfaceLevel(v, placed, weight, a);
        }
        if (y + 1 < slice.end) {
            const int removed = std::clamp(y - radius, 0, slice.height - 1);
            const int added = std::clamp(y + radius + 1, 0, slice.height - 1);
            if (removed != added) {
                addRow(removed, -1);
                addRow(added, 1);
            }
        }
    }
}

template <typename Count, typename Sum>
void surfaceStripPortable(const SurfaceStrip& strip, SurfaceScratch<Count>& scratch) {
    surfaceStripBody<Count, Sum>(strip, scratch);
}

#if VD_HAVE_AVX2_PATH
template <typename Count, typename Sum>
VD_AVX2 void surfaceStripAvx2(const SurfaceStrip& strip, SurfaceScratch<Count>& scratch) {
    surfaceStripBody<Count, Sum>(strip, scratch);
}
#endif

template <typename Count, typename Sum>
void surfaceChannels(const BandSlice& slice, const SurfacePlanes& planes, int channels, int radius, int threshold,
                     std::uint8_t* out) {
    auto run = &surfaceStripPortable<Count, Sum>;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) run = &surfaceStripAvx2<Count, Sum>;
#endif
    const SurfaceTent tent(threshold);
    const int columns = std::max(kSurfaceStripColumns, 4 * radius);
    SurfaceScratch<Count> scratch;
    for (int k = 0; k < 3; ++k) {
        if (!((channels >> k) & 1)) continue;
        for (int first = 0; first < slice.width; first += columns)
            run({&slice, planes.alpha.data(), planes.straight[std::size_t(k)].data(), &tent, k, radius, first,
                 std::min(slice.width, first + columns), out},
                scratch);
    }
}

// The band's own rows as they stand, transparent pixels cleared: the channels worked on are
// written over them.
void copyOwnRows(const BandSlice& slice, const SurfacePlanes& planes, std::uint8_t* out) {
    const auto* input = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    for (int y = slice.start; y < slice.end; ++y) {
        const qsizetype row = slice.rowStart(y);
        std::uint8_t* line = out + qsizetype(y - slice.start) * slice.width * 4;
        for (int x = 0; x < slice.width; ++x) {
            if (planes.alpha[std::size_t(row + x)] == 0)
                std::memset(line + 4 * x, 0, 4);
            else
                std::memcpy(line + 4 * x, input + 4 * (row + x), 4);
        }
    }
}

}  // namespace

QByteArray surfaceHistogramRows(const BandSlice& slice, int channels, int radius, int threshold) {
    QByteArray out(qsizetype(slice.end - slice.start) * slice.width * 4, Qt::Uninitialized);
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    const SurfacePlanes planes(slice);
    copyOwnRows(slice, planes, target);
    // A window's total weight and its tent sums: 32 bits while they fit, which is every radius and
    // threshold a photo's filter asks. A weight times its distance is at most t^2 / 4.
    const double side = 2.0 * radius + 1, total = side * side * 255;
    const double largest = total * threshold * std::max(1.0, threshold / 4.0);
    constexpr double kInt32 = std::numeric_limits<std::int32_t>::max();
    if (largest <= kInt32)
        surfaceChannels<std::int32_t, std::int32_t>(slice, planes, channels, radius, threshold, target);
    else if (total <= kInt32)
        surfaceChannels<std::int32_t, std::int64_t>(slice, planes, channels, radius, threshold, target);
    else
        surfaceChannels<std::int64_t, std::int64_t>(slice, planes, channels, radius, threshold, target);
    return out;
}

}  // namespace vd
