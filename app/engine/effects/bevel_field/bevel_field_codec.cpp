/*
 * Turns the alpha of an RGBA raster into a signed distance field and stores it as 16-bit fixed
 * point in the red and green bytes. bevelFieldRgba checks the size once and then chains distance,
 * smoothing and packing; the steps index by width and height without checking again, so a caller
 * that runs one alone must pass sizes that match. unpackBevelDistance undoes the packing to within
 * half a step, 1/64, for distances inside the packed range.
 */
#include "engine/effects/bevel_field/bevel_field_codec.h"

#include "framework/async/worker_pool.h"
#include "engine/mask/mask_refine_service.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// One 1-4-6-4-1 pass along rows (step 1) or columns (step width), edges clamped.
void blur5(std::vector<float>& field, int width, int height, bool rows) {
    // The result needs a buffer of its own: every sample reads neighbours two places away, which
    // must still hold unblurred values.
    std::vector<float> out(field.size());
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    const std::int64_t along = rows ? 1 : width;
    const std::int64_t across = rows ? width : 1;
    static constexpr double kWeights[5] = {1, 4, 6, 4, 1};
    constexpr int kLinesPerJob = 32;
    // Lines are independent: each job writes its own.
    WorkerPool::shared().parallelFor((lines + kLinesPerJob - 1) / kLinesPerJob, [&](int job) {
        for (int line = job * kLinesPerJob; line < std::min(lines, (job + 1) * kLinesPerJob); ++line) {
            const std::int64_t base = line * across;
            for (int i = 0; i < length; ++i) {
                double sum = 0;
                for (int k = -2; k <= 2; ++k)
                    sum += kWeights[k + 2] * field[base + std::clamp(i + k, 0, length - 1) * along];
                // The weights add up to 16, so a flat field keeps its value. At i = 0 the three
                // clamped taps all read the first sample, which then weighs 11 of 16.
                out[base + i * along] = float(sum / 16);
            }
        }
    });
    field = std::move(out);
}

}  // namespace

std::vector<float> bevelSignedDistance(const QByteArray& rgba, int width, int height) {
    const std::int64_t count = std::int64_t(width) * height;
    QByteArray alpha(count, Qt::Uninitialized);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rgba.constData());
    for (std::int64_t i = 0; i < count; ++i) alpha.data()[i] = char(bytes[4 * i + 3]);
    const std::vector<float> inside = signedInsideField(alpha, width, height);
    std::vector<float> d(count);
    for (std::int64_t i = 0; i < count; ++i) {
        const int a = bytes[4 * i + 3];
        // Alpha 204 gives 0.5 - 0.8 = -0.3, so the pixel's centre lies just inside the edge. Alpha
        // 0 and 255 say nothing about where the edge is, so those pixels take the field's value.
        d[i] = (a > 0 && a < 255) ? float(0.5 - a / 255.0) : float(0.5 - inside[i]);
    }
    return d;
}

std::vector<float> bevelSmoothedDistance(std::vector<float> distance, int width, int height) {
    for (int pass = 0; pass < 2; ++pass) {
        blur5(distance, width, height, true);
        blur5(distance, width, height, false);
    }
    return distance;
}

QByteArray packBevelField(const std::vector<float>& distance) {
    QByteArray out(std::int64_t(distance.size()) * 4, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t i = 0; i < distance.size(); ++i) {
        // A distance of 0 becomes 32768, red 128 and green 0; -1.5 becomes 1022.5 x 32 = 32720,
        // red 127 and green 208.
        const double scaled = std::round((double(distance[i]) + kBevelFieldRange) * kBevelFieldSteps);
        // The finite test has to precede the cast, because converting NaN to an unsigned integer
        // is undefined. A value that is not finite is stored as 0 and reads back as -1024.
        const auto u = std::uint32_t(std::clamp(std::isfinite(scaled) ? scaled : 0.0, 0.0, 65535.0));
        bytes[4 * i] = std::uint8_t(u >> 8);
        bytes[4 * i + 1] = std::uint8_t(u & 255);
        bytes[4 * i + 2] = 0;
        bytes[4 * i + 3] = 255;
    }
    return out;
}

double unpackBevelDistance(std::uint8_t red, std::uint8_t green) {
    return (256.0 * red + green) / kBevelFieldSteps - kBevelFieldRange;
}

QByteArray bevelFieldRgba(const QByteArray& rgba, int width, int height) {
    // The product is taken in 64 bits, so a large width and height cannot wrap around and match by
    // accident.
    if (width <= 0 || height <= 0 || rgba.size() != std::int64_t(width) * height * 4)
        throw std::invalid_argument("bytes do not match the size");
    return packBevelField(bevelSmoothedDistance(bevelSignedDistance(rgba, width, height), width, height));
}

}  // namespace vd
