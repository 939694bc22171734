#include "framework/canvas/kernels/running_extreme.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/cpu_dispatch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace vd::kernels {
namespace {

using u8 = std::uint8_t;

// Columns are swept in strips of this many bytes, so that a strip's block buffers stay in
// cache and the strips can run on several threads.
constexpr std::size_t kStripBytes = 256;
// Rows swept together by the horizontal pass.
constexpr int kRowGroup = 16;
// Up to this radius a window's extreme is built by doubling (windows of 1, 2, 4 ... samples
// joined pairwise): log2 of the window in whole-line passes that vectorise byte by byte, which
// beats the sweep's three comparisons a sample and its transposes.
constexpr int kMaxDoublingRadius = 8;
// Columns of the small-radius vertical pass worked at a time: the window's rows of a chunk stay
// in L1.
constexpr std::size_t kColumnChunkBytes = 2048;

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
        for (std::size_t k = 1; k < window; ++k)
            combine<IsMax>(out + k * lanes, sample(k), out + (k - 1) * lanes, line);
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

// to[i] = extreme(from[i], from[i + offset]) for i < count: in windowsOf's passes.
template <bool IsMax>
VD_INLINE void joinPairsBody(u8* __restrict__ to, const u8* __restrict__ from, std::size_t count, std::size_t offset) {
    for (std::size_t i = 0; i < count; ++i) to[i] = pick<IsMax>(from[i], from[i + offset]);
}

// to[i] = extreme(a[i], b[i]) for i < count.
template <bool IsMax>
VD_INLINE void joinTwoBody(u8* __restrict__ to, const u8* __restrict__ a, const u8* __restrict__ b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) to[i] = pick<IsMax>(a[i], b[i]);
}

// to[i] = extreme(to[i], from[i]) for i < count.
template <bool IsMax>
VD_INLINE void joinIntoBody(u8* __restrict__ to, const u8* __restrict__ from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) to[i] = pick<IsMax>(to[i], from[i]);
}

// The byte loops of the small-radius passes compiled for one instruction set, [isMax].
struct JoinKernels {
    void (*joinPairs[2])(u8*, const u8*, std::size_t, std::size_t);
    void (*joinTwo[2])(u8*, const u8*, const u8*, std::size_t);
    void (*joinInto[2])(u8*, const u8*, std::size_t);
};

#define VD_JOIN_KERNELS(ATTRIBUTES)                                                                             \
    JoinKernels {                                                                                               \
        {[](u8* t, const u8* f, std::size_t n, std::size_t o) ATTRIBUTES { joinPairsBody<false>(t, f, n, o); }, \
         [](u8* t, const u8* f, std::size_t n, std::size_t o) ATTRIBUTES { joinPairsBody<true>(t, f, n, o); }}, \
            {[](u8* t, const u8* a, const u8* b, std::size_t n) ATTRIBUTES { joinTwoBody<false>(t, a, b, n); }, \
             [](u8* t, const u8* a, const u8* b, std::size_t n) ATTRIBUTES { joinTwoBody<true>(t, a, b, n); }}, \
        {                                                                                                       \
            [](u8* t, const u8* f, std::size_t n) ATTRIBUTES { joinIntoBody<false>(t, f, n); },                 \
                [](u8* t, const u8* f, std::size_t n) ATTRIBUTES { joinIntoBody<true>(t, f, n); }               \
        }                                                                                                       \
    }

const JoinKernels& joinKernels() {
    static const JoinKernels chosen = [] {
#if VD_HAVE_AVX2_PATH
        if (useAvx2()) return VD_JOIN_KERNELS(VD_AVX2);
#endif
        return VD_JOIN_KERNELS();
    }();
    return chosen;
}

// The extreme of every window of 2 radius + 1 samples along one line of width samples of
// `lanes` bytes, samples beyond its ends repeating them. The line is padded by radius samples at
// each end; each pass joins windows of `span` samples into windows twice as long, the last two
// overlapping ones into the window's length.
class LineWindows {
  public:
    LineWindows(int width, std::size_t lanes, std::size_t radius, bool isMax)
        : _width(std::size_t(width)),
          _lanes(lanes),
          _radius(radius),
          _a((_width + 2 * radius) * lanes),
          _b(_a.size()),
          _joinPairs(joinKernels().joinPairs[isMax]) {}

    // The line is only read, all of it, before `to` is written, so `to` may be the line itself.
    void run(const u8* line, u8* to) {
        const std::size_t bytes = _width * _lanes;
        u8 *a = _a.data(), *b = _b.data();
        const std::size_t window = 2 * _radius + 1, padded = _width + 2 * _radius;
        firstPairs(line, a);
        // `a` holds the windows of span samples, doubled while two still fit in the window.
        std::size_t span = 2;
        for (; 2 * span <= window; span *= 2) {
            _joinPairs(b, a, (padded - 2 * span + 1) * _lanes, span * _lanes);
            std::swap(a, b);
        }
        // The window is odd: two overlapping windows of span samples cover it.
        _joinPairs(to, a, bytes, (window - span) * _lanes);
    }

  private:
    // The windows of two samples over the line padded by radius repeats of its end samples at
    // each end, read from the line where it lies: the repeats' windows are the end samples.
    void firstPairs(const u8* line, u8* pairs) const {
        const std::size_t bytes = _width * _lanes;
        for (std::size_t k = 0; k < _radius; ++k) {
            std::memcpy(pairs + k * _lanes, line, _lanes);
            std::memcpy(pairs + (_radius + _width - 1 + k) * _lanes, line + bytes - _lanes, _lanes);
        }
        if (_width > 1) _joinPairs(pairs + _radius * _lanes, line, bytes - _lanes, _lanes);
    }

    std::size_t _width, _lanes, _radius;
    std::vector<u8> _a, _b;
    void (*_joinPairs)(u8*, const u8*, std::size_t, std::size_t);
};

void doublingRows(const u8* from, u8* to, int width, int height, std::ptrdiff_t bytesPerLine, std::size_t channels,
                  std::size_t radius, bool isMax) {
    const std::size_t rowBytes = std::size_t(width) * channels;
    forEachBand(height, std::int64_t(rowBytes) * 4, [&](int begin, int end) {
        LineWindows windows(width, channels, radius, isMax);
        // In place each row is read whole before its answer replaces it.
        for (int y = begin; y < end; ++y)
            windows.run(from + std::ptrdiff_t(y) * bytesPerLine, to + std::ptrdiff_t(y) * bytesPerLine);
    });
}

// Output row `out` of the vertical window: the extreme of rows row(-radius) .. row(radius),
// joined chunk by chunk so that the window's rows are read from cache and each output byte is
// written once.
template <typename Row>
void joinWindowRows(const JoinKernels& k, bool isMax, const Row& row, int radius, u8* out, std::size_t rowBytes) {
    for (std::size_t chunk = 0; chunk < rowBytes; chunk += kColumnChunkBytes) {
        const std::size_t bytes = std::min(kColumnChunkBytes, rowBytes - chunk);
        k.joinTwo[isMax](out + chunk, row(-radius) + chunk, row(1 - radius) + chunk, bytes);
        for (int dy = 2 - radius; dy <= radius; ++dy) k.joinInto[isMax](out + chunk, row(dy) + chunk, bytes);
    }
}

// Output rows `out` and `next` below it at once: the 2 radius rows both windows hold are joined
// once, then each window's own end row, as OpenCV's column filters pair their rows.
template <typename Row>
void joinWindowRowPair(const JoinKernels& k, bool isMax, const Row& row, int radius, u8* out, u8* next,
                       std::size_t rowBytes) {
    for (std::size_t chunk = 0; chunk < rowBytes; chunk += kColumnChunkBytes) {
        const std::size_t bytes = std::min(kColumnChunkBytes, rowBytes - chunk);
        k.joinTwo[isMax](out + chunk, row(1 - radius) + chunk, row(2 - radius) + chunk, bytes);
        for (int dy = 3 - radius; dy <= radius; ++dy) k.joinInto[isMax](out + chunk, row(dy) + chunk, bytes);
        k.joinTwo[isMax](next + chunk, out + chunk, row(radius + 1) + chunk, bytes);
        k.joinInto[isMax](out + chunk, row(-radius) + chunk, bytes);
    }
}

// The extreme down each column over the rows within radius of each output row of [first,
// last), rows clamped to the image.
void windowColumns(const u8* from, std::ptrdiff_t fromBytesPerLine, u8* to, std::ptrdiff_t toBytesPerLine, int width,
                   int height, std::size_t channels, int radius, bool isMax, int first, int last) {
    const std::size_t rowBytes = std::size_t(width) * channels;
    const JoinKernels& k = joinKernels();
    forEachBand(last - first, std::int64_t(rowBytes) * (2 * radius + 1), [&](int begin, int end) {
        for (int y = first + begin; y < first + end; ++y) {
            const auto row = [&](int dy) {
                return from + std::ptrdiff_t(std::clamp(y + dy, 0, height - 1)) * fromBytesPerLine;
            };
            joinWindowRows(k, isMax, row, radius, to + std::ptrdiff_t(y - first) * toBytesPerLine, rowBytes);
        }
    });
}

// The same down the columns of an image in place: each row is copied into a ring of the 2 radius
// + 1 rows a window spans before its output replaces it, and the windows read the ring.
void windowColumnsInPlace(u8* bits, std::ptrdiff_t bytesPerLine, int width, int height, std::size_t channels,
                          int radius, bool isMax) {
    const std::size_t rowBytes = std::size_t(width) * channels;
    const int slots = 2 * radius + 1;
    const auto ring = std::make_unique_for_overwrite<u8[]>(std::size_t(slots) * rowBytes);
    const JoinKernels& k = joinKernels();
    int copied = 0;
    for (int y = 0; y < height; ++y) {
        for (; copied <= std::min(height - 1, y + radius); ++copied)
            std::memcpy(ring.get() + std::size_t(copied % slots) * rowBytes,
                        bits + std::ptrdiff_t(copied) * bytesPerLine, rowBytes);
        const auto row = [&](int dy) {
            return ring.get() + std::size_t(std::clamp(y + dy, 0, height - 1) % slots) * rowBytes;
        };
        joinWindowRows(k, isMax, row, radius, bits + std::ptrdiff_t(y) * bytesPerLine, rowBytes);
    }
}

// Both small-radius passes at once for output rows [first, last): each input row's horizontal
// windows are made once into a ring of the 2 ry + 1 rows the vertical window spans, where the
// column joins read them while they are still in cache.
void squareThroughRing(const u8* from, std::ptrdiff_t fromBytesPerLine, u8* to, std::ptrdiff_t toBytesPerLine,
                       int width, int height, std::size_t channels, int rx, int ry, bool isMax, int first, int last) {
    const std::size_t rowBytes = std::size_t(width) * channels;
    // The rows of two windows, one output row above the other.
    const int slots = 2 * ry + 2;
    const auto ring = std::make_unique_for_overwrite<u8[]>(std::size_t(slots) * rowBytes);
    LineWindows windows(width, channels, std::size_t(rx), isMax);
    const JoinKernels& k = joinKernels();
    int made = std::max(0, first - ry);
    for (int y = first; y < last; y += 2) {
        const bool pair = y + 1 < last;
        for (; made <= std::min(height - 1, y + int(pair) + ry); ++made)
            windows.run(from + std::ptrdiff_t(made) * fromBytesPerLine,
                        ring.get() + std::size_t(made % slots) * rowBytes);
        const auto row = [&](int dy) {
            return ring.get() + std::size_t(std::clamp(y + dy, 0, height - 1) % slots) * rowBytes;
        };
        u8* out = to + std::ptrdiff_t(y - first) * toBytesPerLine;
        if (pair)
            joinWindowRowPair(k, isMax, row, ry, out, out + toBytesPerLine, rowBytes);
        else
            joinWindowRows(k, isMax, row, ry, out, rowBytes);
    }
}

// The small-radius pass of the whole image, rows or columns.
void doublingPass(const u8* from, u8* to, int width, int height, std::ptrdiff_t bytesPerLine, int channels, int radius,
                  bool isMax, bool horizontal) {
    if (horizontal)
        doublingRows(from, to, width, height, bytesPerLine, std::size_t(channels), std::size_t(radius), isMax);
    else if (from != to)
        windowColumns(from, bytesPerLine, to, bytesPerLine, width, height, std::size_t(channels), radius, isMax, 0,
                      height);
    else
        windowColumnsInPlace(to, bytesPerLine, width, height, std::size_t(channels), radius, isMax);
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

void runningExtremePass(const std::uint8_t* from, std::uint8_t* to, int width, int height, std::ptrdiff_t bytesPerLine,
                        int channels, int radius, bool isMax, bool horizontal) {
    if (width < 1 || height < 1 || channels < 1) return;
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    if (radius < 1) {
        if (from != to)
            for (int y = 0; y < height; ++y)
                std::memcpy(to + std::ptrdiff_t(y) * bytesPerLine, from + std::ptrdiff_t(y) * bytesPerLine, rowBytes);
        return;
    }
    // A radius beyond the line is the whole line, as the sweep's cut does.
    const int reach = std::min(radius, (horizontal ? width : height) - 1);
    if (reach < 1) {
        if (from != to)
            for (int y = 0; y < height; ++y)
                std::memcpy(to + std::ptrdiff_t(y) * bytesPerLine, from + std::ptrdiff_t(y) * bytesPerLine, rowBytes);
        return;
    }
    if (reach <= kMaxDoublingRadius) {
        doublingPass(from, to, width, height, bytesPerLine, channels, reach, isMax, horizontal);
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

void squareExtreme(const std::uint8_t* from, std::ptrdiff_t fromBytesPerLine, std::uint8_t* to,
                   std::ptrdiff_t toBytesPerLine, int width, int height, int channels, int radius, bool isMax,
                   int first, int last) {
    first = std::clamp(first, 0, height);
    last = std::clamp(last, first, height);
    if (width < 1 || channels < 1 || first == last) return;
    const int rx = std::clamp(radius, 0, width - 1), ry = std::clamp(radius, 0, height - 1);
    if (rx >= 1 && ry >= 1 && rx <= kMaxDoublingRadius && ry <= kMaxDoublingRadius) {
        squareThroughRing(from, fromBytesPerLine, to, toBytesPerLine, width, height, std::size_t(channels), rx, ry,
                          isMax, first, last);
        return;
    }
    // Large radii sweep: across into a copy, then down it in place.
    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    const auto across = std::make_unique_for_overwrite<u8[]>(rowBytes * std::size_t(height));
    runningExtremePass(from, across.get(), width, height, fromBytesPerLine, channels, radius, isMax, true);
    runningExtremePass(across.get(), width, height, std::ptrdiff_t(rowBytes), channels, radius, isMax, false);
    for (int y = first; y < last; ++y)
        std::memcpy(to + std::ptrdiff_t(y - first) * toBytesPerLine, across.get() + std::size_t(y) * rowBytes,
                    rowBytes);
}

}  // namespace vd::kernels
