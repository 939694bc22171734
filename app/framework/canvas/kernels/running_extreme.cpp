#include "framework/canvas/kernels/running_extreme.h"

#include "framework/canvas/kernels/band_runner.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vd::kernels {
namespace {

using u8 = std::uint8_t;

// Columns are swept in strips of this many bytes, so that a strip's block buffers stay in
// cache and the strips can run on several threads.
constexpr std::size_t kStripBytes = 256;
// Rows swept together by the horizontal pass.
constexpr int kRowGroup = 16;

template <bool IsMax>
inline u8 pick(u8 a, u8 b) {
    if constexpr (IsMax)
        return std::max(a, b);
    else
        return std::min(a, b);
}

// One line of samples as the sweep reads it: padded position j is sample j - radius, clamped
// to the line, so the ends repeat outwards.
template <std::size_t FixedLanes>
struct Line {
    u8* data;
    std::ptrdiff_t stride;
    std::size_t count;
    std::size_t radius;
    std::size_t dynamicLanes;

    std::size_t lanes() const { return FixedLanes ? FixedLanes : dynamicLanes; }
    const u8* at(std::size_t j) const {
        const std::size_t index = j < radius ? 0 : std::min(j - radius, count - 1);
        return data + std::ptrdiff_t(index) * stride;
    }
};

// out never overlaps a or b, so the lanes compare side by side in vector registers.
template <bool IsMax, std::size_t FixedLanes>
inline void combine(u8* __restrict__ out, const u8* __restrict__ a, const u8* __restrict__ b,
                    const Line<FixedLanes>& line) {
    const std::size_t lanes = line.lanes();
    for (std::size_t l = 0; l < lanes; ++l) out[l] = pick<IsMax>(a[l], b[l]);
}

// Calls body with a function giving the block's sample k: straight from the line when the
// whole block lies inside it, through the clamped lookup only at the ends.
template <std::size_t FixedLanes, typename Body>
inline void withBlock(const Line<FixedLanes>& line, std::size_t start, std::size_t window, const Body& body) {
    if (start >= line.radius && start + window - line.radius <= line.count) {
        const u8* base = line.data + std::ptrdiff_t(start - line.radius) * line.stride;
        const std::ptrdiff_t stride = line.stride;
        body([base, stride](std::size_t k) { return base + std::ptrdiff_t(k) * stride; });
    } else {
        body([&line, start](std::size_t k) { return line.at(start + k); });
    }
}

// out[k] = extreme of the block's samples k .. window - 1.
template <bool IsMax, std::size_t FixedLanes>
void blockSuffix(const Line<FixedLanes>& line, std::size_t start, std::size_t window, u8* out) {
    const std::size_t lanes = line.lanes();
    withBlock(line, start, window, [&](const auto& sample) {
        std::memcpy(out + (window - 1) * lanes, sample(window - 1), lanes);
        for (std::size_t k = window - 1; k > 0; --k)
            combine<IsMax>(out + (k - 1) * lanes, sample(k - 1), out + k * lanes, line);
    });
}

// out[k] = extreme of the block's samples 0 .. k.
template <bool IsMax, std::size_t FixedLanes>
void blockPrefix(const Line<FixedLanes>& line, std::size_t start, std::size_t window, u8* out) {
    const std::size_t lanes = line.lanes();
    withBlock(line, start, window, [&](const auto& sample) {
        std::memcpy(out, sample(0), lanes);
        for (std::size_t k = 1; k < window; ++k) combine<IsMax>(out + k * lanes, sample(k), out + (k - 1) * lanes, line);
    });
}

// The padded line is cut into blocks of one window. The window of output i starts in block b
// at offset k: it is the suffix of block b from k joined with the prefix of block b + 1 up to
// k - 1. Block b + 1 is read before block b's outputs are written, and no later block reads
// what those outputs overwrite, so the sweep works in place.
template <bool IsMax, std::size_t FixedLanes>
void sweep(const Line<FixedLanes>& line, u8* suffix, u8* nextSuffix, u8* nextPrefix) {
    const std::size_t lanes = line.lanes();
    const std::size_t window = 2 * line.radius + 1;
    blockSuffix<IsMax>(line, 0, window, suffix);
    for (std::size_t begin = 0; begin < line.count; begin += window) {
        const std::size_t next = begin + window;
        blockPrefix<IsMax>(line, next, window, nextPrefix);
        if (next < line.count) blockSuffix<IsMax>(line, next, window, nextSuffix);
        const std::size_t end = std::min(line.count, next);
        std::memcpy(line.data + std::ptrdiff_t(begin) * line.stride, suffix, lanes);
        for (std::size_t i = begin + 1; i < end; ++i) {
            const std::size_t k = i - begin;
            combine<IsMax>(line.data + std::ptrdiff_t(i) * line.stride, suffix + k * lanes,
                           nextPrefix + (k - 1) * lanes, line);
        }
        std::swap(suffix, nextSuffix);
    }
}

template <std::size_t FixedLanes>
void sweepEither(const Line<FixedLanes>& line, bool isMax, u8* suffix, u8* nextSuffix, u8* nextPrefix) {
    if (isMax)
        sweep<true>(line, suffix, nextSuffix, nextPrefix);
    else
        sweep<false>(line, suffix, nextSuffix, nextPrefix);
}

// Copies `rows` rows of pixels into (gather) or out of a transposed buffer whose sample x holds
// pixel x of every row side by side, `lanes` bytes apart.
template <int Channels, bool Gather>
void transposeRowsOf(const u8* from, u8* to, std::ptrdiff_t bytesPerLine, int rows, int width, std::size_t lanes,
                     int channels) {
    const std::size_t pixel = Channels ? std::size_t(Channels) : std::size_t(channels);
    for (int g = 0; g < rows; ++g) {
        for (int x = 0; x < width; ++x) {
            const std::size_t inRow = std::size_t(x) * pixel;
            const std::size_t inBuffer = std::size_t(x) * lanes + std::size_t(g) * pixel;
            if constexpr (Gather)
                std::memcpy(to + inBuffer, from + std::ptrdiff_t(g) * bytesPerLine + inRow, pixel);
            else
                std::memcpy(to + std::ptrdiff_t(g) * bytesPerLine + inRow, from + inBuffer, pixel);
        }
    }
}

template <bool Gather>
void transposeRows(const u8* from, u8* to, std::ptrdiff_t bytesPerLine, int rows, int width, int channels,
                   std::size_t lanes) {
    if (channels == 1) return transposeRowsOf<1, Gather>(from, to, bytesPerLine, rows, width, lanes, channels);
    if (channels == 4) return transposeRowsOf<4, Gather>(from, to, bytesPerLine, rows, width, lanes, channels);
    transposeRowsOf<0, Gather>(from, to, bytesPerLine, rows, width, lanes, channels);
}

}  // namespace

RunningExtreme::RunningExtreme(int radius, std::size_t lanes)
    : _radius(std::size_t(std::max(radius, 0))),
      _lanes(lanes),
      _suffix((2 * _radius + 1) * lanes),
      _nextSuffix(_suffix.size()),
      _nextPrefix(_suffix.size()) {}

void RunningExtreme::apply(std::uint8_t* data, std::ptrdiff_t stride, std::size_t count, bool isMax) {
    const std::size_t radius = std::min(_radius, count == 0 ? 0 : count - 1);
    if (radius == 0 || _lanes == 0) return;
    u8* suffix = _suffix.data();
    u8* nextSuffix = _nextSuffix.data();
    u8* nextPrefix = _nextPrefix.data();
    switch (_lanes) {
        case 1:
            sweepEither(Line<1>{data, stride, count, radius, 1}, isMax, suffix, nextSuffix, nextPrefix);
            break;
        case 4:
            sweepEither(Line<4>{data, stride, count, radius, 4}, isMax, suffix, nextSuffix, nextPrefix);
            break;
        case 16:
            sweepEither(Line<16>{data, stride, count, radius, 16}, isMax, suffix, nextSuffix, nextPrefix);
            break;
        case 64:
            sweepEither(Line<64>{data, stride, count, radius, 64}, isMax, suffix, nextSuffix, nextPrefix);
            break;
        default:
            sweepEither(Line<0>{data, stride, count, radius, _lanes}, isMax, suffix, nextSuffix, nextPrefix);
    }
}

void runningExtremePass(const std::uint8_t* from, std::uint8_t* to, int width, int height,
                        std::ptrdiff_t bytesPerLine, int channels, int radius, bool isMax, bool horizontal) {
    if (width < 1 || height < 1 || channels < 1) return;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    if (radius < 1) {
        if (from != to)
            for (int y = 0; y < height; ++y)
                std::memcpy(to + std::ptrdiff_t(y) * bytesPerLine, from + std::ptrdiff_t(y) * bytesPerLine, rowBytes);
        return;
    }
    if (horizontal) {
        // Rows are swept kRowGroup at a time through a transposed copy, so that the sweep's
        // comparisons run across the rows' bytes side by side.
        const int groups = (height + kRowGroup - 1) / kRowGroup;
        forEachBand(groups, std::int64_t(rowBytes) * kRowGroup * 3, [&](int begin, int end) {
            const std::size_t lanes = std::size_t(kRowGroup) * std::size_t(channels);
            RunningExtreme extreme(std::min(radius, width), lanes);
            std::vector<u8> transposed(std::size_t(width) * lanes);
            for (int group = begin; group < end; ++group) {
                const int first = group * kRowGroup;
                const int rows = std::min(kRowGroup, height - first);
                const std::ptrdiff_t offset = std::ptrdiff_t(first) * bytesPerLine;
                transposeRows<true>(from + offset, transposed.data(), bytesPerLine, rows, width, channels, lanes);
                extreme.apply(transposed.data(), std::ptrdiff_t(lanes), std::size_t(width), isMax);
                transposeRows<false>(transposed.data(), to + offset, bytesPerLine, rows, width, channels, lanes);
            }
        });
        return;
    }
    const std::size_t strip = std::min(rowBytes, kStripBytes);
    const int strips = int((rowBytes + strip - 1) / strip);
    forEachBand(strips, std::int64_t(strip) * height * 3, [&](int begin, int end) {
        RunningExtreme full(std::min(radius, height), strip);
        for (int s = begin; s < end; ++s) {
            const std::size_t first = std::size_t(s) * strip;
            const std::size_t lanes = std::min(strip, rowBytes - first);
            if (from != to)
                for (int y = 0; y < height; ++y)
                    std::memcpy(to + std::ptrdiff_t(y) * bytesPerLine + first,
                                from + std::ptrdiff_t(y) * bytesPerLine + first, lanes);
            if (lanes == strip) {
                full.apply(to + first, bytesPerLine, std::size_t(height), isMax);
            } else {
                RunningExtreme last(std::min(radius, height), lanes);
                last.apply(to + first, bytesPerLine, std::size_t(height), isMax);
            }
        }
    });
}

}  // namespace vd::kernels
