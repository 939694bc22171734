#include "engine/filters/noise/noise_finish.h"

#include "engine/filters/engine/band_slice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vd {

namespace {

constexpr double kCb = 1.8556, kCr = 1.5748;

struct Planes {
    int width = 0, height = 0;
    std::vector<float> y, cb, cr, w;
};

// A box average over 2 radius + 1 samples along one axis, edge samples repeated. stride steps
// between samples of a line, lineStep between lines.
void boxPass(const std::vector<float>& in, std::vector<float>& out, int length, int lines, qsizetype stride,
             qsizetype lineStep, int radius) {
    const double scale = 1.0 / (2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const float* src = in.data() + line * lineStep;
        float* dst = out.data() + line * lineStep;
        const auto at = [&](int k) { return double(src[std::clamp(k, 0, length - 1) * stride]); };
        double sum = 0;
        for (int k = -radius; k <= radius; ++k) sum += at(k);
        for (int k = 0; k < length; ++k) {
            dst[k * stride] = float(sum * scale);
            const int added = std::clamp(k + radius + 1, 0, length - 1), removed = std::clamp(k - radius, 0, length - 1);
            if (added != removed) sum += at(added) - at(removed);
        }
    }
}

// Three box passes each way over value x weight and over the weight; the value is their ratio
// where any weight reached it.
void blurWeighted(std::vector<float>& values, const std::vector<float>& weights, int width, int height, int radius) {
    std::vector<float> numerator(values.size()), denominator = weights, scratch(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) numerator[i] = values[i] * weights[i];
    for (std::vector<float>* plane : {&numerator, &denominator})
        for (int pass = 0; pass < 3; ++pass) {
            boxPass(*plane, scratch, width, height, 1, width, radius);
            boxPass(scratch, *plane, height, width, width, 1, radius);
        }
    for (std::size_t i = 0; i < values.size(); ++i)
        if (denominator[i] > 1e-6f) values[i] = numerator[i] / denominator[i];
}

Planes planesOf(const BandSlice& slice) {
    Planes planes;
    planes.width = slice.width;
    planes.height = int(slice.bytes.size() / 4 / std::max(1, slice.width));
    const std::size_t count = std::size_t(planes.width) * planes.height;
    planes.y.assign(count, 0);
    planes.cb.assign(count, 0);
    planes.cr.assign(count, 0);
    planes.w.assign(count, 0);
    const auto* p = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        if (p[3] == 0) continue;
        const double r = p[0] * 255.0 / p[3], g = p[1] * 255.0 / p[3], b = p[2] * 255.0 / p[3];
        const double y = luma709(r, g, b);
        planes.y[i] = float(y);
        planes.cb[i] = float((b - y) / kCb);
        planes.cr[i] = float((r - y) / kCr);
        planes.w[i] = float(p[3] / 255.0);
    }
    return planes;
}

}  // namespace

double luma709(double r, double g, double b) { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }

unsigned char premultiplyStraight(double value, int alpha) {
    const double v = std::clamp(value, 0.0, 255.0);
    return (unsigned char)std::min<long>(alpha, std::lround(v * alpha / 255));
}

QByteArray lumaPlaneRows(const BandSlice& slice) {
    QByteArray out(qsizetype(slice.end - slice.start) * slice.width * 4, 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const std::uint8_t* p = in + (slice.rowStart(y) + x) * 4;
            std::uint8_t* q = target + (qsizetype(y - slice.start) * slice.width + x) * 4;
            const int a = p[3];
            if (a == 0) continue;
            const double luma = luma709(p[0] * 255.0 / a, p[1] * 255.0 / a, p[2] * 255.0 / a);
            q[0] = std::uint8_t(std::clamp<long>(std::lround(luma * a / 255), 0, a));
            q[3] = std::uint8_t(a);
        }
    return out;
}

QByteArray applyLuma(const QByteArray& image, const QByteArray& plane) {
    QByteArray out = image;
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    const auto* l = reinterpret_cast<const std::uint8_t*>(plane.constData());
    for (qsizetype i = 0; i < out.size() / 4; ++i, p += 4, l += 4) {
        const int a = p[3];
        if (a == 0) continue;
        const double r = p[0] * 255.0 / a, g = p[1] * 255.0 / a, b = p[2] * 255.0 / a;
        const double d = l[0] * 255.0 / a - luma709(r, g, b);
        p[0] = premultiplyStraight(r + d, a);
        p[1] = premultiplyStraight(g + d, a);
        p[2] = premultiplyStraight(b + d, a);
    }
    return out;
}

QByteArray finishNoiseRows(const BandSlice& slice, int chromaRadius, int sharpenRadius, double sharpenAmount) {
    Planes planes = planesOf(slice);
    if (chromaRadius > 0) {
        blurWeighted(planes.cb, planes.w, planes.width, planes.height, chromaRadius);
        blurWeighted(planes.cr, planes.w, planes.width, planes.height, chromaRadius);
    }
    std::vector<float> blurredY;
    if (sharpenAmount > 0) {
        blurredY = planes.y;
        blurWeighted(blurredY, planes.w, planes.width, planes.height, sharpenRadius);
    }
    QByteArray out(qsizetype(slice.end - slice.start) * slice.width * 4, 0);
    const auto* in = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    auto* target = reinterpret_cast<std::uint8_t*>(out.data());
    for (int y = slice.start; y < slice.end; ++y)
        for (int x = 0; x < slice.width; ++x) {
            const qsizetype i = slice.rowStart(y) + x;
            const int a = in[i * 4 + 3];
            if (a == 0) continue;
            const double luma = sharpenAmount > 0 ? planes.y[i] + (planes.y[i] - blurredY[i]) * sharpenAmount : planes.y[i];
            const double r = planes.cr[i] * kCr + luma, b = planes.cb[i] * kCb + luma;
            const double g = (luma - 0.2126 * r - 0.0722 * b) / 0.7152;
            std::uint8_t* q = target + (qsizetype(y - slice.start) * slice.width + x) * 4;
            q[0] = premultiplyStraight(r, a);
            q[1] = premultiplyStraight(g, a);
            q[2] = premultiplyStraight(b, a);
            q[3] = std::uint8_t(a);
        }
    return out;
}

}  // namespace vd
