#include "framework/canvas/kernels/gaussian_blur.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/gaussian_fixed_rows.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/pixel_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

// The image is blurred in vertical strips, each an independent task whose ring of rows fits
// in about half of a core's L2 cache: as wide as that and the arithmetic's cap allow (long runs
// of each input row keep the prefetcher streaming), all of about the same width, each a whole
// number of 32-float blocks.
constexpr std::int64_t kRingBytes = 512 * 1024;
constexpr int kMinStripFloats = 512;
// Output rows made together, so that the vertical pass reads each input block once per group.
constexpr int kRowGroup = 8;

// The symmetric half of a normalised, sampled Gaussian: weights[k] for offsets ±k.
std::vector<float> halfKernel(double sigma, int radius) {
    std::vector<double> w(radius + 1);
    double sum = 0;
    for (int k = 0; k <= radius; ++k) {
        w[k] = radius == 0 ? 1.0 : std::exp(-double(k) * k / (2.0 * sigma * sigma));
        sum += k == 0 ? w[k] : 2 * w[k];
    }
    std::vector<float> out(radius + 1);
    for (int k = 0; k <= radius; ++k) out[k] = float(w[k] / sum);
    return out;
}

struct Axis {
    int length = 0;  // samples along the axis in the input
    int radius = 0;
    int grow = 0;  // samples added on each side of the output
    double sigma = 0;
    std::vector<float> weights;
    TileMode mode = TileMode::clamp;

    int outLength() const { return length + 2 * grow; }
    // Input index for padded position j, where j = 0 is radius + grow samples before the input.
    int source(int j) const { return tileIndex(j - grow - radius, length, mode); }
};

Axis makeAxis(int length, double sigma, TileMode mode) {
    Axis axis;
    axis.length = length;
    axis.radius = gaussianRadius(sigma);
    axis.grow = mode == TileMode::decal ? axis.radius : 0;
    axis.sigma = sigma;
    axis.weights = halfKernel(sigma, axis.radius);
    axis.mode = mode;
    return axis;
}

// Eight floats; unaligned and allowed to alias the float buffers it is loaded from. The
// compiler maps it onto one AVX register, or two SSE registers in the portable clone.
typedef float Float8 __attribute__((vector_size(32), aligned(4), may_alias));

// Floats accumulated in registers at a time by the convolutions below.
constexpr int kBlock = 32;

// Sums the taps of one block of kBlock outputs, kept in four registers across all taps.
// tap(k) gives the two inputs at offsets -k and +k (k >= 1), centre the one at offset 0.
template <typename Taps>
VD_INLINE void convolveBlock(const float* centre, const Taps& tap, const float* w, int radius, float* out) {
    const Float8* c = reinterpret_cast<const Float8*>(centre);
    Float8 a0 = w[0] * c[0], a1 = w[0] * c[1], a2 = w[0] * c[2], a3 = w[0] * c[3];
    for (int k = 1; k <= radius; ++k) {
        const auto [low, high] = tap(k);
        const Float8* lo = reinterpret_cast<const Float8*>(low);
        const Float8* hi = reinterpret_cast<const Float8*>(high);
        const float wk = w[k];
        a0 += wk * (lo[0] + hi[0]);
        a1 += wk * (lo[1] + hi[1]);
        a2 += wk * (lo[2] + hi[2]);
        a3 += wk * (lo[3] + hi[3]);
    }
    Float8* o = reinterpret_cast<Float8*>(out);
    o[0] = a0;
    o[1] = a1;
    o[2] = a2;
    o[3] = a3;
}

// out[i] = w0·centre[i] + Σk wk·(centre[i - k·step] + centre[i + k·step]), i in [0, count).
VD_INLINE void convolveRowBody(const float* centre, float* out, int count, const float* w, int radius, int step) {
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        const float* c = centre + i;
        convolveBlock(
            c,
            [c, step](int k) {
                return std::pair{c - k * step, c + k * step};
            },
            w, radius, out + i);
    }
    for (; i < count; ++i) {
        float acc = w[0] * centre[i];
        for (int k = 1; k <= radius; ++k) acc += w[k] * (centre[i - k * step] + centre[i + k * step]);
        out[i] = acc;
    }
}

// The vertical kernel for `groups` consecutive output rows: out[g·count + i] = w0·rows[g + r][i]
// + Σk wk·(rows[g + r - k][i] + rows[g + r + k][i]). Going block by block over all rows of the
// group reuses each input block from L1 for every output row that needs it.
VD_INLINE void convolveColumnsBody(const float* const* rows, int groups, float* out, int count, const float* w,
                                   int radius) {
    int i = 0;
    for (; i + kBlock <= count; i += kBlock) {
        for (int g = 0; g < groups; ++g) {
            const float* const* around = rows + g + radius;
            convolveBlock(
                around[0] + i,
                [around, i](int k) {
                    return std::pair{around[-k] + i, around[k] + i};
                },
                w, radius, out + std::size_t(g) * count + i);
        }
    }
    for (; i < count; ++i) {
        for (int g = 0; g < groups; ++g) {
            const float* const* around = rows + g + radius;
            float acc = w[0] * around[0][i];
            for (int k = 1; k <= radius; ++k) acc += w[k] * (around[-k][i] + around[k][i]);
            out[std::size_t(g) * count + i] = acc;
        }
    }
}

VD_INLINE void widenBody(const u8* in, float* out, int count) {
    for (int i = 0; i < count; ++i) out[i] = float(in[i]);
}

VD_INLINE void narrowRowBody(const float* in, u8* out, int count) {
    // Clamped as integers, which vectorises into a convert and a saturating pack.
    for (int i = 0; i < count; ++i) {
        const int v = int(in[i] + 0.5f);
        out[i] = u8(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

// The row loops compiled for one instruction set.
struct RowKernels {
    void (*convolveRow)(const float*, float*, int, const float*, int, int);
    void (*convolveColumns)(const float* const*, int, float*, int, const float*, int);
    void (*widen)(const u8*, float*, int);
    void (*narrowRow)(const float*, u8*, int);
};

#define VD_ROW_KERNELS(ATTRIBUTES)                                                        \
    RowKernels {                                                                          \
        [](const float* c, float* o, int n, const float* w, int r, int s)                 \
            ATTRIBUTES { convolveRowBody(c, o, n, w, r, s); },                            \
            [](const float* const* rows, int g, float* o, int n, const float* w, int r)   \
                ATTRIBUTES { convolveColumnsBody(rows, g, o, n, w, r); },                 \
            [](const u8* in, float* out, int n) ATTRIBUTES { widenBody(in, out, n); },    \
            [](const float* in, u8* out, int n) ATTRIBUTES { narrowRowBody(in, out, n); } \
    }

const RowKernels& rowKernels() {
    static const RowKernels chosen = [] {
#if VD_HAVE_AVX2_PATH
        if (useAvx2()) return VD_ROW_KERNELS(VD_AVX2);
#endif
        return VD_ROW_KERNELS();
    }();
    return chosen;
}

// The float arithmetic of the strips: padded rows widened to floats, both passes in floats.
class FloatArithmetic {
  public:
    using Sample = float;      // a horizontally blurred sample, as the ring holds it
    using LineSample = float;  // a padded input sample
    static constexpr int kSampleBytes = 4;
    // The float path serves the large kernels, whose rings fill the cache at narrow strips.
    static constexpr int kMaxStripSamples = 512;

    FloatArithmetic(const Axis& h, const Axis& v) : _h(h), _v(v) {}

    void copyRun(const u8* in, float* out, int count) const { _k.widen(in, out, count); }
    static float single(u8 value) { return float(value); }
    void row(const float* centre, float* out, int count, int step) const {
        _k.convolveRow(centre, out, count, _h.weights.data(), _h.radius, step);
    }
    static std::size_t scratchSamples(int count) { return std::size_t(kRowGroup) * count; }
    void columns(const float* const* rows, int groups, float* scratch, int count, u8* out,
                 std::int64_t outStride) const {
        _k.convolveColumns(rows, groups, scratch, count, _v.weights.data(), _v.radius);
        for (int g = 0; g < groups; ++g) _k.narrowRow(scratch + std::size_t(g) * count, out + g * outStride, count);
    }

  private:
    const RowKernels& _k = rowKernels();
    const Axis& _h;
    const Axis& _v;
};

// The fixed-point arithmetic of small blurs (gaussian_fixed_rows.h): padded rows stay bytes,
// the ring holds 1/256ths of a level, the columns write bytes.
class FixedArithmetic {
  public:
    using Sample = std::uint16_t;
    using LineSample = u8;
    static constexpr int kSampleBytes = 2;
    static constexpr int kMaxStripSamples = 16384;
    // Columns of the ring joined at a time, so the window's rows stay in L1.
    static constexpr int kChunk = 1024;

    FixedArithmetic(std::vector<std::uint16_t> h, std::vector<std::uint16_t> v) : _h(std::move(h)), _v(std::move(v)) {}

    static void copyRun(const u8* in, u8* out, int count) { std::copy_n(in, count, out); }
    static u8 single(u8 value) { return value; }
    void row(const u8* centre, std::uint16_t* out, int count, int step) const {
        fixedGaussianRow(centre, out, count, _h, step);
    }
    static std::size_t scratchSamples(int) { return 0; }
    void columns(const std::uint16_t* const* rows, int groups, std::uint16_t*, int count, u8* out,
                 std::int64_t outStride) const {
        const int window = 2 * int(_v.size()) - 1;
        const std::uint16_t* at[2 * kMaxFixedRadius + 1];
        for (int chunk = 0; chunk < count; chunk += kChunk)
            for (int g = 0; g < groups; ++g) {
                for (int k = 0; k < window; ++k) at[k] = rows[g + k] + chunk;
                fixedGaussianColumns(at, out + g * outStride + chunk, std::min(kChunk, count - chunk), _v);
            }
    }

  private:
    std::vector<std::uint16_t> _h, _v;
};

// Blurs one vertical strip of the output. The horizontally blurred rows that the vertical
// kernel needs live in a ring of 2r + kRowGroup rows, indexed by padded row position, so each
// row is made just before its first use and the strip's working set stays in cache.
template <class Arithmetic>
class StripBlur {
  public:
    using Sample = typename Arithmetic::Sample;
    using LineSample = typename Arithmetic::LineSample;

    // The buffers of one thread's strips.
    struct Buffers {
        std::vector<Sample> samples;
        std::vector<LineSample> line;
    };

    StripBlur(const u8* inBits, std::int64_t inStride, u8* outBits, std::int64_t outStride, const Axis& h,
              const Axis& v, int channels, const Arithmetic& arithmetic)
        : _a(arithmetic),
          _inBits(inBits),
          _inStride(inStride),
          _h(h),
          _v(v),
          _channels(channels),
          _outBits(outBits),
          _outStride(outStride) {}

    // Output columns [first, first + width) of output rows [top, bottom).
    void run(int first, int width, int top, int bottom, Buffers& buffers) const {
        const int floats = width * _channels;
        const int window = 2 * _v.radius + 1;
        const int ringRows = window + kRowGroup - 1;
        const int padded = width + 2 * _h.radius;
        // One cache line more than the row, so that the ring's rows do not all fall into the
        // same few cache sets.
        const int ringStride = floats + 64 / Arithmetic::kSampleBytes;
        buffers.samples.resize(std::size_t(ringRows) * ringStride + Arithmetic::scratchSamples(floats));
        buffers.line.resize(std::size_t(padded) * _channels);
        Sample* ring = buffers.samples.data();
        Sample* scratch = ring + std::size_t(ringRows) * ringStride;
        const std::vector<Segment> segments = segmentsOf(first, padded);
        const Segment* interior = longestRun(segments);
        std::vector<const Sample*> rows(ringRows);
        int made = top;  // padded row positions blurred so far
        for (int y = top; y < bottom; y += kRowGroup) {
            const int groups = std::min(kRowGroup, bottom - y);
            for (; made < y + groups + window - 1; ++made)
                blurRow(made, segments, interior, buffers.line.data(), ring + std::size_t(made % ringRows) * ringStride,
                        floats);
            for (int k = 0; k < groups + window - 1; ++k) rows[k] = ring + std::size_t((y + k) % ringRows) * ringStride;
            _a.columns(rows.data(), groups, scratch, floats,
                       _outBits + y * _outStride + std::int64_t(first) * _channels, _outStride);
        }
    }

  private:
    // Where a padded strip row's samples come from: runs of consecutive input samples (converted
    // at once) and single samples outside the input. Worked out once per strip, not per row.
    struct Segment {
        int at;      // first padded position
        int source;  // its input sample, or -1 outside the input
        int run;     // consecutive samples from source, 0 for a single sample
    };

    std::vector<Segment> segmentsOf(int first, int padded) const {
        std::vector<Segment> segments;
        for (int j = 0; j < padded;) {
            const int s = _h.source(first + j);
            int run = 1;
            while (s >= 0 && j + run < padded && _h.source(first + j + run) == s + run) ++run;
            segments.push_back({j, s, run > 1 ? run : 0});
            j += run;
        }
        return segments;
    }

    // The horizontally blurred strip segment of the input row at padded vertical position p.
    // interior: the strip's longest run of input samples, if any.
    void blurRow(int p, const std::vector<Segment>& segments, const Segment* interior, LineSample* line, Sample* out,
                 int floats) const {
        const int y = _v.source(p);
        if (y < 0) {
            std::fill_n(out, floats, Sample{});
            return;
        }
        const u8* src = _inBits + y * _inStride;
        const int width = floats / _channels, padded = width + 2 * _h.radius;
        if constexpr (std::is_same_v<LineSample, u8>) {
            // Byte rows need no widening: outputs whose taps all lie in the input read it where
            // it is, and only the edges go through the padded line.
            if (const Segment* run = interior; run && run->run > 2 * _h.radius) {
                const int from = std::clamp(run->at, 0, width);
                const int to = std::clamp(run->at + run->run - 2 * _h.radius, from, width);
                const int ch = _channels;
                _a.row(src + std::int64_t(run->source + from + _h.radius - run->at) * ch, out + std::size_t(from) * ch,
                       (to - from) * ch, ch);
                fillLine(segments, src, line, 0, std::min(padded, from + 2 * _h.radius));
                _a.row(line + _h.radius * ch, out, from * ch, ch);
                fillLine(segments, src, line, to, padded);
                _a.row(line + std::size_t(to + _h.radius) * ch, out + std::size_t(to) * ch, (width - to) * ch, ch);
                return;
            }
        }
        fillLine(segments, src, line, 0, padded);
        _a.row(line + _h.radius * _channels, out, floats, _channels);
    }

    static const Segment* longestRun(const std::vector<Segment>& segments) {
        const Segment* longest = nullptr;
        for (const Segment& segment : segments)
            if (segment.run > 0 && (!longest || segment.run > longest->run)) longest = &segment;
        return longest;
    }

    // Padded positions [from, to) of the line, from the input row src.
    void fillLine(const std::vector<Segment>& segments, const u8* src, LineSample* line, int from, int to) const {
        for (const Segment& segment : segments) {
            const int begin = std::max(from, segment.at), end = std::min(to, segment.at + std::max(1, segment.run));
            if (begin >= end) continue;
            LineSample* o = line + std::size_t(begin) * _channels;
            if (segment.run > 0)
                _a.copyRun(src + std::int64_t(segment.source + begin - segment.at) * _channels, o,
                           (end - begin) * _channels);
            else
                for (int c = 0; c < _channels; ++c)
                    o[c] = segment.source < 0 ? LineSample{} : Arithmetic::single(src[segment.source * _channels + c]);
        }
    }

    const Arithmetic& _a;
    const u8* _inBits;
    std::int64_t _inStride;
    const Axis& _h;
    const Axis& _v;
    int _channels;
    u8* _outBits;
    std::int64_t _outStride;
};

}  // namespace

int gaussianRadius(double sigma) {
    if (!std::isfinite(sigma) || sigma < 0.01) return 0;
    return int(std::ceil(3.0 * std::min(sigma, 1000.0)));
}

namespace {

// The output rows a blur writes: [top, bottom) of its whole height.
struct OutputRows {
    int top = 0;
    int bottom = 0;
};

// Blurs the input (width x height samples of `channels` bytes) into the given rows of an output
// already sized for the two axes, strip by strip across the worker pool.
template <class Arithmetic>
void blurStrips(const u8* inBits, std::int64_t inStride, u8* outBits, std::int64_t outStride, const Axis& horizontal,
                const Axis& vertical, int channels, OutputRows rows, const Arithmetic& arithmetic) {
    const StripBlur<Arithmetic> blur(inBits, inStride, outBits, outStride, horizontal, vertical, channels, arithmetic);
    const std::int64_t ringRows = 2 * vertical.radius + kRowGroup;
    const int widestStrip = int(std::clamp<std::int64_t>(
        kRingBytes / (ringRows * Arithmetic::kSampleBytes) / kBlock * kBlock, kBlock, Arithmetic::kMaxStripSamples));
    const int width = horizontal.outLength();
    const int height = rows.bottom - rows.top;
    const int blockPixels = std::max(1, kBlock / channels);
    // Narrow images leave few strips: cut them into row bands too, so every thread has work, as
    // long as a band is long enough that the rows it blurs twice (its ring's start) stay cheap;
    // where even that leaves threads idle, the strips are cut narrower (down to kMinStripFloats).
    const int window = 2 * vertical.radius + 1;
    const int tasks = 4 * (WorkerPool::shared().workerCount() + 1);
    const int maxBands = std::max(1, height / std::max(64, 8 * window));
    const int fewestStrips = (width * channels + widestStrip - 1) / widestStrip;
    const int narrowest = std::max(1, width * channels / kMinStripFloats);
    const int wanted = std::max(fewestStrips, std::min((tasks + maxBands - 1) / maxBands, narrowest));
    const int stripWidth = ((width + wanted - 1) / wanted + blockPixels - 1) / blockPixels * blockPixels;
    const int strips = (width + stripWidth - 1) / stripWidth;
    const int bands = std::clamp(tasks / strips, 1, maxBands);
    const std::int64_t cost =
        std::int64_t(stripWidth) * (height / bands + window) * (horizontal.radius + vertical.radius + 1);
    forEachBand(strips * bands, cost, [&](int begin, int end) {
        typename StripBlur<Arithmetic>::Buffers buffers;
        for (int task = begin; task < end; ++task) {
            const int first = (task / bands) * stripWidth;
            const int band = task % bands;
            blur.run(first, std::min(stripWidth, width - first), rows.top + int(std::int64_t(height) * band / bands),
                     rows.top + int(std::int64_t(height) * (band + 1) / bands), buffers);
        }
    });
}

// Small blurs in fixed point (as OpenCV does them), the rest in floats.
void blurInto(const u8* inBits, std::int64_t inStride, u8* outBits, std::int64_t outStride, const Axis& horizontal,
              const Axis& vertical, int channels, OutputRows rows) {
    std::vector<std::uint16_t> h = fixedGaussianKernel(horizontal.sigma, horizontal.radius);
    std::vector<std::uint16_t> v = fixedGaussianKernel(vertical.sigma, vertical.radius);
    if (!h.empty() && !v.empty())
        blurStrips(inBits, inStride, outBits, outStride, horizontal, vertical, channels, rows,
                   FixedArithmetic(std::move(h), std::move(v)));
    else
        blurStrips(inBits, inStride, outBits, outStride, horizontal, vertical, channels, rows,
                   FloatArithmetic(horizontal, vertical));
}

}  // namespace

BlurredImage gaussianBlur(const QImage& image, double sigmaX, double sigmaY, TileMode tileMode) {
    const bool alphaOnly = image.format() == QImage::Format_Alpha8;
    if (!alphaOnly && image.format() != QImage::Format_RGBA8888_Premultiplied)
        throw std::invalid_argument("gaussianBlur: unsupported image format");
    if (image.isNull()) return {image, {0, 0}};
    const Axis horizontal = makeAxis(image.width(), sigmaX, tileMode);
    const Axis vertical = makeAxis(image.height(), sigmaY, tileMode);
    QImage result = allocateImage(QSize(horizontal.outLength(), vertical.outLength()), image.format());
    blurInto(image.constBits(), image.bytesPerLine(), result.bits(), result.bytesPerLine(), horizontal, vertical,
             alphaOnly ? 1 : 4, {0, vertical.outLength()});
    return {result, QPoint(-horizontal.grow, -vertical.grow)};
}

void gaussianBlurRows(const QImage& image, double sigmaX, double sigmaY, int top, int bottom, QImage& out) {
    if (image.format() != QImage::Format_RGBA8888_Premultiplied || out.format() != image.format() ||
        out.size() != image.size())
        throw std::invalid_argument("gaussianBlurRows: unsupported images");
    top = std::max(0, top);
    bottom = std::min(image.height(), bottom);
    if (top >= bottom) return;
    blurInto(image.constBits(), image.bytesPerLine(), out.bits(), out.bytesPerLine(),
             makeAxis(image.width(), sigmaX, TileMode::clamp), makeAxis(image.height(), sigmaY, TileMode::clamp), 4,
             {top, bottom});
}

void gaussianBlurPlane(const std::uint8_t* in, std::uint8_t* out, int width, int height, double sigmaX, double sigmaY) {
    if (width < 1 || height < 1) return;
    blurInto(in, width, out, width, makeAxis(width, sigmaX, TileMode::clamp), makeAxis(height, sigmaY, TileMode::clamp),
             1, {0, height});
}

}  // namespace vd::kernels
