/*
 * Reads the image into packed bytes, shifts the colour of each pixel that is not fully transparent
 * by random amounts in an isolated run, and builds an image from the result. The generator is
 * walked through the pixels in one sequence, so the noise of a pixel depends on the number of
 * draws before it, and splitting the loop into separately seeded parts would change the grain.
 */
#include "engine/filters/noise/add_noise.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace vd {

namespace {

// Noise is added to the straight value, which is then multiplied back and held to alpha: byte 64
// at alpha 128 is 127.5, plus 10 gives 137.5, stored as 69. Alpha must not be 0, which would be
// divided by.
std::uint8_t noisyChannel(std::uint8_t byte, int alpha, double d) {
    if (alpha == 255) return std::uint8_t(std::lround(std::clamp(byte + d, 0.0, 255.0)));
    const double straight = std::clamp(byte * 255.0 / alpha + d, 0.0, 255.0);
    return std::uint8_t(std::clamp(std::lround(straight * alpha / 255), 0L, long(alpha)));
}

}  // namespace

std::uint64_t addNoiseSeed(int width, int height) {
    return (std::uint64_t(std::int64_t(width)) * 73856093u) ^ (std::uint64_t(std::int64_t(height)) * 19349663u);
}

QByteArray addNoiseBytes(AddNoiseArgs args) {
    const double a = args.amount * 255;
    std::mt19937_64 generator(args.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto sample = [&] {
        if (!args.gaussian) return (2 * unit(generator) - 1) * a;
        // u1 is below 1, so 1 - u1 stays above 0 and the logarithm finite; the result has a
        // standard deviation of a / 2.
        const double u1 = unit(generator), u2 = unit(generator);
        return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * std::numbers::pi * u2) * (a / 2);
    };
    QByteArray out = args.bytes;
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    const qsizetype pixels = out.size() / 4;
    for (qsizetype i = 0; i < pixels; ++i, p += 4) {
        double d[3];
        d[0] = sample();
        d[1] = args.monochromatic ? d[0] : sample();
        d[2] = args.monochromatic ? d[0] : sample();
        // Skipped only after drawing, so that transparent pixels use up their draws and the grain
        // elsewhere does not shift with alpha.
        if (p[3] == 0) continue;
        for (int c = 0; c < 3; ++c) p[c] = noisyChannel(p[c], p[3], d[c]);
    }
    return out;
}

Task<QImage> addNoise(QImage image, NoiseDistribution distribution, bool monochromatic, const FilterRunContext& context,
                      double amount) {
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    const int width = image.width(), height = image.height();
    if (amount > 0.001) {
        AddNoiseArgs args{
            {}, amount, distribution == NoiseDistribution::gaussian, monochromatic, addNoiseSeed(width, height)};
        // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
        std::function<QByteArray(QByteArray)> work = [args](QByteArray input) mutable {
            args.bytes = std::move(input);
            return addNoiseBytes(std::move(args));
        };
        bytes = co_await runIsolated(std::move(work), std::move(bytes), "add noise");
    }
    context.throwIfCancelled();
    co_return imageFromFilterPixels(std::move(bytes), width, height);
}

}  // namespace vd
