/*
 * Adds noise to the blurred areas of a premultiplied RGBA image. galleryNoisePass reads the
 * pixels, hands them with the settings to galleryNoiseBytes through runIsolated, and builds the
 * result image from the returned bytes. For a pixel, the geometry gives a blur weight, NoiseHash
 * gives the noise, and brightness adjusts its strength. The noise keeps no running state: a value
 * depends on the seed, position, channel and settings, so the order in which pixels are visited
 * does not matter.
 */
#include "engine/filters/gallery/gallery_noise.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/engine/lowbias32.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

constexpr double kTwo32 = 4294967296.0;

struct NoiseHash {
    std::uint32_t seed;

    // Negative coordinates wrap to 32 bits, which is well defined. Seed 5 turns k of 0 to 3 into
    // 20 to 23, and seed 6 starts at 24.
    std::uint32_t hash(std::int64_t x, std::int64_t y, int k) const {
        return lowbias32(lowbias32(lowbias32(4 * seed + std::uint32_t(k)) ^ std::uint32_t(y)) ^ std::uint32_t(x));
    }
    double unit(std::int64_t x, std::int64_t y, int k) const { return hash(x, y, k) / kTwo32; }

    double grain(std::int64_t x, std::int64_t y, int k, double size, double roughness) const {
        const double cell = size * 3 + 1;
        const double gx = double(x) / cell, gy = double(y) / cell;
        // floor, not truncation, keeps tx and ty in 0..1 left of the origin: x = -1 with cell 4
        // gives gx -0.25, column -1 and tx 0.75.
        const double fx = std::floor(gx), fy = std::floor(gy), tx = gx - fx, ty = gy - fy;
        const std::uint32_t key = lowbias32(4 * seed + std::uint32_t(k) + 16);
        // Goes through a signed integer because converting a negative double straight to unsigned
        // is undefined.
        const auto ix = std::uint32_t(std::int64_t(fx)), iy = std::uint32_t(std::int64_t(fy));
        const std::uint32_t row0 = lowbias32(key ^ iy), row1 = lowbias32(key ^ (iy + 1));
        const auto corner = [](std::uint32_t row, std::uint32_t column) {
            return 2 * lowbias32(row ^ column) / kTwo32 - 1;
        };
        const double g = (corner(row0, ix) * (1 - tx) + corner(row0, ix + 1) * tx) * (1 - ty) +
                         (corner(row1, ix) * (1 - tx) + corner(row1, ix + 1) * tx) * ty;
        return g * (1 - roughness) + (2 * unit(x, y, k) - 1) * roughness;
    }

    double signedNoise(GalleryNoiseType type, std::int64_t x, std::int64_t y, int k, double size,
                       double roughness) const {
        switch (type) {
            case GalleryNoiseType::gaussian: {
                // The second draw uses k + 8, clear of the channels 0 to 3, so it differs from the
                // first.
                const double u1 = unit(x, y, k), u2 = unit(x, y, k + 8);
                // Box-Muller, halved. unit stays below 1, so the logarithm never receives 0.
                return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * std::numbers::pi * u2) / 2;
            }
            case GalleryNoiseType::grain:
                return grain(x, y, k, size, roughness);
            case GalleryNoiseType::uniform:
                break;
        }
        return 2 * unit(x, y, k) - 1;
    }
};

}  // namespace

QByteArray galleryNoiseBytes(GalleryNoiseArgs args) {
    const NoiseHash noise{std::uint32_t(args.seed)};
    auto* p = reinterpret_cast<std::uint8_t*>(args.bytes.data());
    for (int i = 0; i < args.height; ++i)
        for (int j = 0; j < args.width; ++j, p += 4) {
            // A transparent pixel has no colour to recover, and the division by alpha below needs
            // a nonzero value.
            const int alpha = p[3];
            if (alpha == 0) continue;
            const double w = galleryNoiseWeight(QPointF(j + 0.5, i + 0.5), args.lenses, args.spins);
            if (!(w > 0)) continue;
            // Content starting at image x 10 comes with origin -10, so its first pixel hashes as 0
            // whatever the padding.
            const std::int64_t x = std::int64_t(j) + args.originX, y = std::int64_t(i) + args.originY;
            double c[3];
            for (int k = 0; k < 3; ++k) c[k] = p[k] * 255.0 / alpha;
            const double luma = (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255;
            const double h = std::clamp((luma - 0.75) / 0.25, 0.0, 1.0);
            // highlights 1 leaves the weight even. With highlights 0, amount 1 and w 1, luma 0.875
            // gives h 0.5, a factor of 0.5 and weight 16.
            const double weight = args.amount * 32 * w * ((args.highlights - 1) * h * h * (3 - 2 * h) + 1);
            const double shared = noise.signedNoise(args.type, x, y, 0, args.size, args.roughness);
            for (int k = 0; k < 3; ++k) {
                const double own = noise.signedNoise(args.type, x, y, k + 1, args.size, args.roughness);
                const double value =
                    std::clamp(c[k] + ((1 - args.color) * shared + args.color * own) * weight, 0.0, 255.0);
                // Premultiplies again; no channel may exceed alpha in this format.
                p[k] = std::uint8_t(std::clamp<long>(std::lround(value * alpha / 255), 0, alpha));
            }
        }
    return std::move(args.bytes);
}

Task<QImage> galleryNoisePass(QImage image, std::vector<LensPinGeometry> lenses, QPointF noiseOrigin,
                              const FilterRunContext& context, std::int64_t seed, std::vector<SpinPinGeometry> spins,
                              double amount, double color, double highlights, double roughness, double size,
                              GalleryNoiseType type) {
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    // Filled by position, so the order must match the struct. The bytes stay empty here and arrive
    // as the work's input.
    GalleryNoiseArgs args{{},
                          image.width(),
                          image.height(),
                          int(std::lround(noiseOrigin.x())),
                          int(std::lround(noiseOrigin.y())),
                          std::move(lenses),
                          std::move(spins),
                          type,
                          amount,
                          size,
                          roughness,
                          color,
                          highlights,
                          seed};
    // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> work = [args = std::move(args)](QByteArray input) mutable {
        // The call moves the captured settings away, so this work is good for one run.
        args.bytes = std::move(input);
        return galleryNoiseBytes(std::move(args));
    };
    QByteArray noisy = co_await runIsolated(std::move(work), std::move(bytes), "gallery_noise");
    context.throwIfCancelled();
    co_return imageFromFilterPixels(std::move(noisy), image.width(), image.height());
}

}  // namespace vd
