#include "engine/mask/mask_refine_service.h"

#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/running_extreme.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vd {
namespace {

using Bytes = std::uint8_t;

std::size_t pixelCount(int width, int height) {
    return std::size_t(std::int64_t(width) * std::int64_t(height));
}

const Bytes* bytesOf(const QByteArray& plane) {
    return reinterpret_cast<const Bytes*>(plane.constData());
}
Bytes* bytesOf(QByteArray& plane) {
    return reinterpret_cast<Bytes*>(plane.data());
}

// Columns of the distance transform handled together: one cache line of doubles.
constexpr int kColumnTile = 8;

// Up to this standard deviation a feather runs the canvas's Gaussian kernel, so masks feather like
// shadows blur; above it the kernel's taps (3 sigma a side) would make a wide feather's cost grow
// with its radius, and three extended boxes a pass take over at a cost independent of it.
constexpr double kKernelFeatherSigma = 16;

Bytes roundToByte(double value) {
    return Bytes(std::clamp(std::round(value), 0.0, 255.0));
}

QByteArray applyThreshold(const QByteArray& plane, double threshold) {
    const double t = std::clamp(threshold * 2.55, 0.0, 255.0);
    const double lo = std::clamp(t - 32, 0.0, 255.0);
    const double hi = std::clamp(t + 32, 0.0, 255.0);
    const double range = std::clamp(hi - lo, 1.0, 255.0);
    Bytes table[256];
    for (int v = 0; v < 256; ++v) {
        if (v <= lo) {
            table[v] = 0;
        } else if (v >= hi) {
            table[v] = 255;
        } else {
            const double s = (v - lo) / range;
            table[v] = roundToByte(s * s * (3 - 2 * s) * 255);
        }
    }
    QByteArray out(plane.size(), Qt::Uninitialized);
    const Bytes* in = bytesOf(plane);
    Bytes* dst = bytesOf(out);
    for (qsizetype i = 0; i < plane.size(); ++i) dst[i] = table[in[i]];
    return out;
}

// A Gaussian of the variance on a double field in place: three extended boxes per axis.
void gaussianFloatInPlace(std::vector<double>& field, int width, int height, double variance) {
    if (variance <= 0) return;
    const ExtendedBox box = extendedBoxFor(variance / 3);
    const int r = box.radius;
    const double a = box.alpha;
    const double norm = 2 * r + 1 + 2 * a;
    std::vector<double> line(std::size_t(std::max(width, height)));
    auto pass = [&](std::size_t start, std::ptrdiff_t stride, int count) {
        for (int k = 0; k < count; ++k) line[k] = field[start + std::ptrdiff_t(k) * stride];
        auto at = [&](int i) { return line[std::clamp(i, 0, count - 1)]; };
        double sum = 0;
        for (int i = -r; i <= r; ++i) sum += at(i);
        for (int k = 0; k < count; ++k) {
            const double outer = a > 0 ? a * (at(k - r - 1) + at(k + r + 1)) : 0;
            field[start + std::ptrdiff_t(k) * stride] = (outer + sum) / norm;
            sum += at(k + r + 1) - at(k - r);
        }
    };
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < height; ++y) pass(std::size_t(y) * width, 1, width);
    for (int p = 0; p < 3; ++p)
        for (int x = 0; x < width; ++x) pass(std::size_t(x), width, height);
}

// Division by a divisor fixed for a whole pass as a multiply and a shift (Granlund and
// Montgomery): with m = ceil(2^(N + l) / d) and 2^l >= d, floor(n m / 2^(N + l)) is floor(n / d)
// exactly for every n below 2^N. Numerators that may reach 2^N are divided as they are.
class ExactDivisor {
  public:
    ExactDivisor(std::uint64_t d, std::uint64_t largestNumerator)
        : _d(d),
          _shift(kNumeratorBits + std::bit_width(d - 1)),
          _multiplier(std::uint64_t(((unsigned __int128)(1) << _shift) / d + 1)),
          _byMultiply(largestNumerator >> kNumeratorBits == 0) {}

    std::uint64_t divide(std::uint64_t n) const {
        return _byMultiply ? std::uint64_t(((unsigned __int128)(n)*_multiplier) >> _shift) : n / _d;
    }

  private:
    static constexpr int kNumeratorBits = 48;
    std::uint64_t _d;
    int _shift;
    std::uint64_t _multiplier;
    bool _byMultiply;
};

// An extended box of radius r whose two end taps weigh a16 / 65536, with its divisor.
struct ExtendedBox16 {
    int r;
    std::int64_t a16;
    std::int64_t weight = 65536 * std::int64_t(2 * r + 1) + 2 * a16;
    // The largest numerator: every sample 65535, the sum over the box and both end taps.
    ExactDivisor divisor{std::uint64_t(weight), std::uint64_t(65535) * std::uint64_t(weight) + std::uint64_t(weight / 2)};
};

// One pass of the box along a line of `count` samples, positions outside the line taking its end
// samples.
void extendedBoxLine(const std::uint16_t* src, std::uint16_t* dst, int count, const ExtendedBox16& box) {
    const int r = box.r;
    const auto at = [&](int i) { return std::int64_t(src[std::clamp(i, 0, count - 1)]); };
    std::int64_t sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int j = 0; j < count; ++j) {
        const std::int64_t outer = box.a16 > 0 ? at(j - r - 1) + at(j + r + 1) : 0;
        dst[j] = std::uint16_t(box.divisor.divide(std::uint64_t(sum * 65536 + box.a16 * outer + box.weight / 2)));
        sum += at(j + r + 1) - at(j - r);
    }
}

// The transpose of a width x height plane into height x width, in tiles that stay in the caches.
void transpose16(const std::uint16_t* from, int width, int height, std::uint16_t* to) {
    constexpr int kTile = 64;
    kernels::forEachBand((height + kTile - 1) / kTile, std::int64_t(width) * kTile, [&](int begin, int end) {
        for (int y0 = begin * kTile; y0 < std::min(height, end * kTile); y0 += kTile)
            for (int x0 = 0; x0 < width; x0 += kTile)
                for (int x = x0; x < std::min(width, x0 + kTile); ++x)
                    for (int y = y0; y < std::min(height, y0 + kTile); ++y)
                        to[std::size_t(x) * height + y] = from[std::size_t(y) * width + x];
    });
}

// Three extended boxes along each of `lines` lines of `length` samples, from one buffer into
// the other and back; the result ends in `front`.
void extendedBoxes(std::vector<std::uint16_t>& front, std::vector<std::uint16_t>& back, int lines, int length,
                   const ExtendedBox16& box) {
    for (int pass = 0; pass < 3; ++pass) {
        kernels::forEachBand(lines, std::int64_t(length) * 4, [&](int begin, int end) {
            for (int line = begin; line < end; ++line)
                extendedBoxLine(front.data() + std::size_t(line) * length, back.data() + std::size_t(line) * length,
                                length, box);
        });
        std::swap(front, back);
    }
}

// The Gaussian of the variance on 16-bit samples: three extended boxes along the rows, then three
// along the columns. The columns are boxed as rows of the transposed plane: read down a column,
// every sample waits for a cache line of its own.
QByteArray gaussian16(const QByteArray& plane, int width, int height, double variance) {
    const ExtendedBox extended = extendedBoxFor(variance / 3);
    const ExtendedBox16 box{extended.radius, std::llround(extended.alpha * 65536)};
    const std::size_t count = pixelCount(width, height);
    std::vector<std::uint16_t> front(count), back(count);
    const Bytes* in = bytesOf(plane);
    for (std::size_t i = 0; i < count; ++i) front[i] = std::uint16_t(in[i] * 257);
    extendedBoxes(front, back, height, width, box);
    transpose16(front.data(), width, height, back.data());
    std::swap(front, back);
    extendedBoxes(front, back, width, height, box);
    transpose16(front.data(), height, width, back.data());
    QByteArray out(qsizetype(count), Qt::Uninitialized);
    Bytes* dst = bytesOf(out);
    for (std::size_t i = 0; i < count; ++i) dst[i] = Bytes((back[i] + 128) / 257);
    return out;
}

struct Padded {
    QByteArray plane;
    int width = 0;
    int height = 0;
};

Padded padReplicate(const QByteArray& plane, int width, int height, int pad) {
    Padded out{QByteArray(qsizetype(pixelCount(width + 2 * pad, height + 2 * pad)), Qt::Uninitialized), width + 2 * pad,
               height + 2 * pad};
    const Bytes* in = bytesOf(plane);
    Bytes* dst = bytesOf(out.plane);
    for (int y = 0; y < out.height; ++y) {
        const Bytes* source = in + std::size_t(std::clamp(y - pad, 0, height - 1)) * width;
        Bytes* row = dst + std::size_t(y) * out.width;
        std::fill(row, row + pad, source[0]);
        std::copy(source, source + width, row + pad);
        std::fill(row + pad + width, row + out.width, source[width - 1]);
    }
    return out;
}

bool hasContour(const QByteArray& plane, int width, int height) {
    const Bytes* in = bytesOf(plane);
    for (int y = 0; y < height; ++y) {
        const Bytes* row = in + std::size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const bool inside = row[x] >= 128;
            if (x + 1 < width && (row[x + 1] >= 128) != inside) return true;
            if (y + 1 < height && (row[x + width] >= 128) != inside) return true;
        }
    }
    return false;
}

// The squared distance transform of lines of n samples in place (Felzenszwalb and
// Huttenlocher), with its buffers made once for all lines of a pass.
class LineTransform {
  public:
    explicit LineTransform(int n) : _n(n), _line(std::size_t(n)), _v(std::size_t(n)), _z(std::size_t(n) + 1) {}

    void run(double* d) {
        const double* f = _line.data();
        std::copy(d, d + _n, _line.begin());
        int k = 0;
        _v[0] = 0;
        _z[0] = -std::numeric_limits<double>::infinity();
        _z[1] = std::numeric_limits<double>::infinity();
        auto intersect = [&](int q, int p) {
            return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
        };
        for (int q = 1; q < _n; ++q) {
            double s = intersect(q, _v[k]);
            while (s <= _z[k]) {
                --k;
                s = intersect(q, _v[k]);
            }
            ++k;
            _v[k] = q;
            _z[k] = s;
            _z[k + 1] = std::numeric_limits<double>::infinity();
        }
        k = 0;
        for (int q = 0; q < _n; ++q) {
            while (_z[k + 1] < q) ++k;
            const double offset = q - _v[k];
            d[q] = offset * offset + f[_v[k]];
        }
    }

  private:
    int _n;
    std::vector<double> _line;
    std::vector<int> _v;
    std::vector<double> _z;
};

}  // namespace

ExtendedBox extendedBoxFor(double variance) {
    if (!(variance > 0)) return {};
    int r = std::max(0, int(std::floor((std::sqrt(12 * variance + 1) - 1) / 2)));
    while ((r + 1.0) * (r + 2.0) / 3 <= variance) ++r;
    while (r > 0 && r * (r + 1.0) / 3 > variance) --r;
    const double b = r * (r + 1.0) / 3;
    const double c = 2 * ((r + 1.0) * (r + 1.0) - variance);
    const double alpha = c > 0 ? std::clamp((2 * r + 1) * (variance - b) / c, 0.0, 1.0) : 1.0;
    return {alpha, r};
}

QByteArray gaussianBlurMask(const QByteArray& plane, int width, int height, double variance) {
    if (!(variance > 0) || width < 1 || height < 1) return QByteArray(plane);
    const double sigma = std::sqrt(variance);
    if (sigma > kKernelFeatherSigma) return gaussian16(plane, width, height, variance);
    QByteArray out(plane.size(), Qt::Uninitialized);
    kernels::gaussianBlurPlane(bytesOf(plane), bytesOf(out), width, height, sigma, sigma);
    return out;
}

void squaredDistanceTransformInPlace(std::vector<double>& field, int width, int height) {
    if (width < 1 || height < 1) return;
    // Columns go kColumnTile at a time through a column-major copy, so that each line is read
    // from consecutive memory rather than one cache line per sample.
    const int tiles = (width + kColumnTile - 1) / kColumnTile;
    kernels::forEachBand(tiles, std::int64_t(height) * kColumnTile * 8, [&](int begin, int end) {
        LineTransform transform(height);
        std::vector<double> tile(std::size_t(height) * kColumnTile);
        for (int t = begin; t < end; ++t) {
            const int first = t * kColumnTile;
            const int columns = std::min(kColumnTile, width - first);
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < columns; ++c)
                    tile[std::size_t(c) * height + y] = field[std::size_t(y) * width + first + c];
            for (int c = 0; c < columns; ++c) transform.run(tile.data() + std::size_t(c) * height);
            for (int y = 0; y < height; ++y)
                for (int c = 0; c < columns; ++c)
                    field[std::size_t(y) * width + first + c] = tile[std::size_t(c) * height + y];
        }
    });
    kernels::forEachBand(height, std::int64_t(width) * 8, [&](int begin, int end) {
        LineTransform transform(width);
        for (int y = begin; y < end; ++y) transform.run(field.data() + std::size_t(y) * width);
    });
}

std::vector<float> signedInsideField(const QByteArray& plane, int width, int height) {
    const std::size_t count = pixelCount(width, height);
    const double inf = double(width) * width + double(height) * height + 1;
    const Bytes* in = bytesOf(plane);
    // One distance buffer serves both sides in turn: large planes pay for every fresh page.
    std::vector<double> distance(count);
    std::vector<float> field(count);
    for (const bool inside : {false, true}) {
        for (std::size_t i = 0; i < count; ++i) distance[i] = (in[i] >= 128) == inside ? inf : 0;
        squaredDistanceTransformInPlace(distance, width, height);
        for (std::size_t i = 0; i < count; ++i)
            if ((in[i] >= 128) == inside)
                field[i] = float(inside ? std::sqrt(distance[i]) : 1 - std::sqrt(distance[i]));
    }
    return field;
}

double estimateEdgeWidth(const QByteArray& plane, int width, int height, double maxWidth) {
    const Bytes* in = bytesOf(plane);
    double total = 0;
    std::int64_t counted = 0;
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            if (in[i] <= 12 || in[i] >= 243) continue;
            const double gx = (double(in[i + 1]) - in[i - 1]) / 2;
            const double gy = (double(in[i + width]) - in[i - width]) / 2;
            const double magnitude = std::sqrt(gx * gx + gy * gy);
            if (magnitude < 1) continue;
            total += magnitude;
            ++counted;
        }
    }
    if (counted == 0) return 1;
    return std::clamp(255 / (total / double(counted)), 1.0, std::max(1.0, maxWidth));
}

QByteArray expandContractMask(const QByteArray& plane, int width, int height, int radius, bool expand) {
    if (radius < 1 || width < 1 || height < 1) return plane;
    if (radius <= 3) {
        // Each band of the fresh plane straight from the input's rows around it: one read of the
        // input and one write of the result, where a pass across and another down the result
        // moved the plane three times.
        QByteArray out(plane.size(), Qt::Uninitialized);
        const Bytes* from = bytesOf(plane);
        Bytes* to = bytesOf(out);
        kernels::forEachBand(height, width, [&](int begin, int end) {
            kernels::squareExtreme(from, width, to + std::ptrdiff_t(begin) * width, width, width, height, 1, radius,
                                   expand, begin, end);
        });
        return out;
    }
    return expandContractAlongField(plane, width, height, radius, expand);
}

QByteArray expandContractAlongField(const QByteArray& plane, int width, int height, double radius, bool expand,
                                    double maxEdgeWidth) {
    if (!(radius > 0) || width < 1 || height < 1) return plane;
    QByteArray out(plane);
    Bytes* dst = bytesOf(out);
    const double edge = estimateEdgeWidth(plane, width, height, maxEdgeWidth);
    const int pad = int(std::ceil(radius)) + int(std::ceil(edge)) + 2;
    const Padded padded = padReplicate(plane, width, height, pad);
    const std::vector<float> field = signedInsideField(padded.plane, padded.width, padded.height);
    const double offset = expand ? radius : -radius;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double f = field[std::size_t(y + pad) * padded.width + (x + pad)];
            const Bytes a = roundToByte(std::clamp((f + offset - 0.5) / edge + 0.5, 0.0, 1.0) * 255);
            Bytes& pixel = dst[std::size_t(y) * width + x];
            pixel = expand ? std::max(pixel, a) : std::min(pixel, a);
        }
    }
    return out;
}

QByteArray smoothMaskEdges(const QByteArray& plane, int width, int height, double smooth, double maxEdgeWidth) {
    const double s = std::clamp(smooth, 0.0, 100.0);
    QByteArray out(plane);
    if (!(s > 0) || width < 1 || height < 1 || !hasContour(plane, width, height)) return out;
    const double edge = estimateEdgeWidth(plane, width, height, maxEdgeWidth);
    const double sigma = s / 4;
    const int b = int(std::ceil(3.5 * sigma));
    const int c = int(std::ceil(edge));
    const int pad = b + c + 2;
    const Padded padded = padReplicate(plane, width, height, pad);
    const std::vector<float> signedField = signedInsideField(padded.plane, padded.width, padded.height);
    const double limit = b + c + 3;
    std::vector<double> field(signedField.size());
    for (std::size_t i = 0; i < field.size(); ++i) field[i] = std::clamp(double(signedField[i]), -limit, limit);
    gaussianFloatInPlace(field, padded.width, padded.height, sigma * sigma);

    const int reach = int(std::ceil(2 * sigma + edge));
    QByteArray eroded(padded.plane);
    QByteArray dilated(padded.plane);
    for (bool horizontal : {true, false}) {
        kernels::runningExtremePass(bytesOf(eroded), padded.width, padded.height, reach, false, horizontal);
        kernels::runningExtremePass(bytesOf(dilated), padded.width, padded.height, reach, true, horizontal);
    }
    const Bytes* lows = bytesOf(eroded);
    const Bytes* highs = bytesOf(dilated);
    Bytes* dst = bytesOf(out);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t p = std::size_t(y + pad) * padded.width + (x + pad);
            const double near = std::min<double>(highs[p], 255 - lows[p]);
            const double weight = std::clamp((near - 200) / 40, 0.0, 1.0);
            if (weight == 0) continue;
            const double target = std::clamp((field[p] - 0.5) / edge + 0.5, 0.0, 1.0) * 255;
            Bytes& pixel = dst[std::size_t(y) * width + x];
            pixel = roundToByte(pixel + (target - pixel) * weight);
        }
    }
    return out;
}

QByteArray MaskRefineService::apply(const QByteArray& plane, int width, int height, double feather, int contractExpand,
                                    double smooth, double threshold, double scale) {
    if (width < 0 || height < 0 || std::uint64_t(plane.size()) != std::uint64_t(pixelCount(width, height)))
        throw std::invalid_argument("a mask plane must hold width x height bytes");
    if (!(scale > 0) || scale > 1) scale = 1;
    const double maxEdge = 32 * scale;
    QByteArray out(plane);
    if (threshold != 50 && !std::isnan(threshold)) out = applyThreshold(out, threshold);
    if (contractExpand != 0) {
        const int stored = std::abs(contractExpand);
        const bool expand = contractExpand > 0;
        const int square = int(std::lround(stored * scale));
        // Below a whole pixel an element's shape does not show: the field moves the edge by the fraction.
        if (scale == 1 || (stored <= 3 && square >= 1))
            out = expandContractMask(out, width, height, scale == 1 ? stored : square, expand);
        else
            out = expandContractAlongField(out, width, height, stored * scale, expand, maxEdge);
    }
    if (smooth > 0) out = smoothMaskEdges(out, width, height, smooth * scale, maxEdge);
    if (feather > 0) out = gaussianBlurMask(out, width, height, feather * (1 + feather) / 3 * scale * scale);
    return out;
}

}  // namespace vd
