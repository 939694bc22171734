#include "services/mask/mask_refine_service.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/running_extreme.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace vd {
namespace {

using Bytes = std::uint8_t;

std::size_t pixelCount(int width, int height) { return std::size_t(std::int64_t(width) * std::int64_t(height)); }

const Bytes* bytesOf(const QByteArray& plane) { return reinterpret_cast<const Bytes*>(plane.constData()); }
Bytes* bytesOf(QByteArray& plane) { return reinterpret_cast<Bytes*>(plane.data()); }

Bytes roundToByte(double value) { return Bytes(std::clamp(std::round(value), 0.0, 255.0)); }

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

struct Padded {
    QByteArray plane;
    int width = 0;
    int height = 0;
};

Padded padReplicate(const QByteArray& plane, int width, int height, int pad) {
    Padded out{QByteArray(qsizetype(pixelCount(width + 2 * pad, height + 2 * pad)), Qt::Uninitialized),
               width + 2 * pad, height + 2 * pad};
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

// The squared distance transform of one line of n samples (Felzenszwalb and Huttenlocher).
void transformLine(const double* f, double* d, int n, std::vector<int>& v, std::vector<double>& z) {
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    auto intersect = [&](int q, int p) {
        return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * q - 2.0 * p);
    };
    for (int q = 1; q < n; ++q) {
        double s = intersect(q, v[k]);
        while (s <= z[k]) {
            --k;
            s = intersect(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const double offset = q - v[k];
        d[q] = offset * offset + f[v[k]];
    }
}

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
    QImage image(width, height, QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), plane.constData() + std::size_t(y) * width, width);
    const double sigma = std::sqrt(variance);
    const QImage blurred = kernels::gaussianBlur(image, sigma, sigma, TileMode::clamp).image;
    QByteArray out(plane.size(), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) std::memcpy(out.data() + std::size_t(y) * width, blurred.constScanLine(y), width);
    return out;
}

void squaredDistanceTransformInPlace(std::vector<double>& field, int width, int height) {
    if (width < 1 || height < 1) return;
    const int longest = std::max(width, height);
    std::vector<double> line(static_cast<std::size_t>(longest));
    std::vector<double> result(static_cast<std::size_t>(longest));
    std::vector<int> v(static_cast<std::size_t>(longest));
    std::vector<double> z(static_cast<std::size_t>(longest) + 1);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) line[y] = field[std::size_t(y) * width + x];
        transformLine(line.data(), result.data(), height, v, z);
        for (int y = 0; y < height; ++y) field[std::size_t(y) * width + x] = result[y];
    }
    for (int y = 0; y < height; ++y) {
        double* row = field.data() + std::size_t(y) * width;
        std::copy(row, row + width, line.begin());
        transformLine(line.data(), row, width, v, z);
    }
}

std::vector<float> signedInsideField(const QByteArray& plane, int width, int height) {
    const std::size_t count = pixelCount(width, height);
    const double inf = double(width) * width + double(height) * height + 1;
    const Bytes* in = bytesOf(plane);
    std::vector<double> outside(count);
    std::vector<double> inside(count);
    for (std::size_t i = 0; i < count; ++i) {
        outside[i] = in[i] >= 128 ? 0 : inf;
        inside[i] = in[i] >= 128 ? inf : 0;
    }
    squaredDistanceTransformInPlace(outside, width, height);
    squaredDistanceTransformInPlace(inside, width, height);
    std::vector<float> field(count);
    for (std::size_t i = 0; i < count; ++i)
        field[i] = float(in[i] >= 128 ? std::sqrt(inside[i]) : 1 - std::sqrt(outside[i]));
    return field;
}

double estimateEdgeWidth(const QByteArray& plane, int width, int height) {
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
    return std::clamp(255 / (total / double(counted)), 1.0, 32.0);
}

QByteArray expandContractMask(const QByteArray& plane, int width, int height, int radius, bool expand) {
    QByteArray out(plane);
    if (radius < 1 || width < 1 || height < 1) return out;
    Bytes* dst = bytesOf(out);
    if (radius <= 3) {
        kernels::runningExtremePass(dst, width, height, radius, expand, true);
        kernels::runningExtremePass(dst, width, height, radius, expand, false);
        return out;
    }
    const double edge = estimateEdgeWidth(plane, width, height);
    const int pad = radius + int(std::ceil(edge)) + 2;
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

QByteArray smoothMaskEdges(const QByteArray& plane, int width, int height, double smooth) {
    const double s = std::clamp(smooth, 0.0, 100.0);
    QByteArray out(plane);
    if (!(s > 0) || width < 1 || height < 1 || !hasContour(plane, width, height)) return out;
    const double edge = estimateEdgeWidth(plane, width, height);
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

QByteArray MaskRefineService::apply(const QByteArray& plane, int width, int height, double feather,
                                    int contractExpand, double smooth, double threshold) {
    if (width < 0 || height < 0 || std::uint64_t(plane.size()) != std::uint64_t(pixelCount(width, height)))
        throw std::invalid_argument("a mask plane must hold width x height bytes");
    QByteArray out(plane);
    if (threshold != 50 && !std::isnan(threshold)) out = applyThreshold(out, threshold);
    if (contractExpand != 0)
        out = expandContractMask(out, width, height, std::abs(contractExpand), contractExpand > 0);
    if (smooth > 0) out = smoothMaskEdges(out, width, height, smooth);
    if (feather > 0) out = gaussianBlurMask(out, width, height, feather * (1 + feather) / 3);
    return out;
}

}  // namespace vd
