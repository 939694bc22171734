#include "services/export/image/showcase_resolve.h"

#include "core/graphics/srgb_transfer.h"
#include "framework/async/worker_pool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {

namespace {

// IEC 61966-2-1 decoding of each 8-bit level, and encoding of 4096 linear steps: fine enough
// that averages do not band, and exact back at the 8-bit levels.
struct SrgbTables {
    std::array<double, 256> toLinear{};
    std::array<uint8_t, 4096> toSrgb{};

    SrgbTables() {
        for (int v = 0; v < 256; ++v) toLinear[v] = srgbToLinear(v / 255.0);
        for (int a = 0; a < 4096; ++a)
            toSrgb[a] = static_cast<uint8_t>(std::clamp(std::round(linearToSrgb(a / 4095.0) * 255.0), 0.0, 255.0));
    }
};

const SrgbTables& tables() {
    static const SrgbTables built;
    return built;
}

uint8_t encodeMean(double linearMean) {
    const auto index = static_cast<long>(std::lround(linearMean * 4095.0));
    return tables().toSrgb[static_cast<size_t>(std::clamp(index, 0L, 4095L))];
}

}  // namespace

QByteArray showcaseResolveSamples(const std::vector<QByteArray>& samples) {
    if (samples.empty()) throw std::invalid_argument("Expected RGBA samples");
    const qsizetype length = samples.front().size();
    if (length % 4 != 0) throw std::invalid_argument("Expected equally sized RGBA samples");
    for (const QByteArray& sample : samples) {
        if (sample.size() != length) throw std::invalid_argument("Expected equally sized RGBA samples");
    }
    const auto& toLinear = tables().toLinear;
    const double scale = 1.0 / static_cast<double>(samples.size());
    QByteArray out(length, Qt::Uninitialized);
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    for (qsizetype i = 0; i < length; i += 4) {
        double r = 0, g = 0, b = 0;
        for (const QByteArray& sample : samples) {
            const auto* p = reinterpret_cast<const uint8_t*>(sample.constData()) + i;
            r += toLinear[p[0]];
            g += toLinear[p[1]];
            b += toLinear[p[2]];
        }
        dst[i] = encodeMean(r * scale);
        dst[i + 1] = encodeMean(g * scale);
        dst[i + 2] = encodeMean(b * scale);
        dst[i + 3] = 255;
    }
    return out;
}

QByteArray showcaseDownsample(const QByteArray& pixels, int width, int height, int n) {
    if (n == 1) return pixels;
    if (n < 1 || width < 0 || height < 0 || width % n != 0 || height % n != 0) {
        std::string message = std::to_string(width);
        message.append(" x ").append(std::to_string(height)).append(" is not a multiple of ").append(std::to_string(n));
        throw std::invalid_argument(message);
    }
    const int64_t expected = int64_t{width} * height * 4;
    if (pixels.size() != expected) {
        std::string message = "expected ";
        message.append(std::to_string(expected)).append(" bytes, got ").append(std::to_string(pixels.size()));
        throw std::invalid_argument(message);
    }
    const auto& toLinear = tables().toLinear;
    const int outW = width / n;
    const int outH = height / n;
    const double scale = 1.0 / (static_cast<double>(n) * n);
    QByteArray out(static_cast<qsizetype>(outW) * outH * 4, Qt::Uninitialized);
    auto* dst = reinterpret_cast<uint8_t*>(out.data());
    const auto* src = reinterpret_cast<const uint8_t*>(pixels.constData());
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            double r = 0, g = 0, b = 0;
            for (int row = 0; row < n; ++row) {
                const uint8_t* p = src + (static_cast<size_t>(y) * n + row) * rowBytes + static_cast<size_t>(x) * n * 4;
                for (int column = 0; column < n; ++column, p += 4) {
                    r += toLinear[p[0]];
                    g += toLinear[p[1]];
                    b += toLinear[p[2]];
                }
            }
            uint8_t* q = dst + (static_cast<size_t>(y) * outW + x) * 4;
            q[0] = encodeMean(r * scale);
            q[1] = encodeMean(g * scale);
            q[2] = encodeMean(b * scale);
            q[3] = 255;
        }
    }
    return out;
}

Task<QByteArray> resolveShowcaseSamplesInBackground(std::vector<QByteArray> samples) {
    Task<QByteArray> resolving = WorkerPool::shared().run(
        [samples = std::move(samples)](const QByteArray&) { return showcaseResolveSamples(samples); }, QByteArray());
    co_return co_await resolving;
}

Task<QByteArray> downsampleShowcaseInBackground(QByteArray pixels, int width, int height, int n) {
    Task<QByteArray> downsampling = WorkerPool::shared().run(
        [width, height, n](const QByteArray& input) { return showcaseDownsample(input, width, height, n); },
        std::move(pixels));
    co_return co_await downsampling;
}

}  // namespace vd
