/*
 * Runs noise reduction as a chain on one packed buffer: block edges softened, single channels
 * smoothed, luminance smoothed, then colour blurred and detail sharpened. Each stage takes the
 * bytes the one before left, so their order shapes the result, and a stage whose settings come to
 * nothing is skipped. Cancellation is checked between stages and ends the task with an exception
 * instead of a partly filtered image.
 */
#include "engine/filters/noise/reduce_noise.h"

#include "core/isolate/run_isolated.h"
#include "engine/filters/blur/surface_blur.h"
#include "engine/filters/engine/band_slice.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/noise/jpeg_deblock.h"
#include "engine/filters/noise/noise_finish.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

constexpr double kFullResolution = 0.999;

// What the band stages share. Its member coroutines read it through this and hold context by
// reference, so both must outlive the tasks; reduceNoise awaits each task while its Run is alive.
struct Run {
    int width, height;
    const FilterRunContext& context;
    double pixelsPerUnit;
    int processors;

    Task<QByteArray> bands(QByteArray bytes, int halo, BandKernel kernel) const {
        std::optional<QByteArray> out = co_await runInBands(height, context.isCancelled, halo, std::move(bytes), width,
                                                            std::move(kernel), BandRunOptions{32, processors});
        // A band run without a result is treated as cancelled.
        if (!out) throw FilterCancelledSignal();
        co_return std::move(*out);
    }

    // Surface Blur's band work on the channels set, with the strength's radius and threshold.
    Task<QByteArray> edgePreserving(QByteArray bytes, double strength, double preserve, int channels) const {
        // Strength 6 gives radius 3, and at 0.5 pixels per unit 1.5 rounds to 2. The same radius
        // is passed as the halo, so that a band has the neighbouring rows its window needs.
        const int radius = std::max(1, int(std::lround(reduceNoiseRadius(strength) * pixelsPerUnit)));
        const int threshold = reduceNoiseThreshold(strength, preserve);
        // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
        BandKernel kernel = [channels, radius, threshold](const BandSlice& slice) {
            return surfaceBlurRows(slice, channels, radius, threshold);
        };
        co_return co_await bands(std::move(bytes), radius, std::move(kernel));
    }
};

}  // namespace

int reduceNoiseRadius(double strength) {
    return int(std::lround(strength / 3 + 1));
}

int reduceNoiseThreshold(double strength, double preserveDetails) {
    // Full detail preservation leaves 40 % of the threshold: strength 6 falls from 72 to 28.8,
    // rounded to 29.
    return int(std::clamp<long>(std::lround(strength * 12 * (1 - preserveDetails * 0.6)), 0, 255));
}

Task<QImage> reduceNoise(QImage image, ReduceNoiseSettings settings, int gridX, int gridY,
                         const FilterRunContext& context, double pixelsPerUnit, int processors) {
    // Named before the co_await: GCC 12 mishandles temporaries inside one.
    Task<QByteArray> reading = readFilterPixelsOffThread(image);
    QByteArray bytes = co_await reading;
    const int width = image.width(), height = image.height();
    const Run run{width, height, context, pixelsPerUnit, processors};
    context.throwIfCancelled();
    // In a reduced image the blocks no longer lie 8 pixels apart, so this runs only at about full
    // size, and before smoothing alters the steps it looks for.
    if (settings.removeJpegArtifact && pixelsPerUnit >= kFullResolution) {
        std::function<QByteArray(QByteArray)> deblock = [width, height, gridX, gridY](QByteArray input) {
            deblockJpegInPlace(input, width, height, gridX, gridY);
            return input;
        };
        bytes = co_await runIsolated(std::move(deblock), std::move(bytes), "jpeg deblock");
        context.throwIfCancelled();
    }
    if (settings.channels)
        for (std::size_t i = 0; i < std::min<std::size_t>(3, settings.channels->size()); ++i) {
            const auto [strength, preserve] = (*settings.channels)[i];
            // A small strength can still round to threshold 0, as 0.04 x 12 = 0.48 does; such a
            // channel is left as it is.
            if (strength <= 0 || reduceNoiseThreshold(strength, preserve) <= 0) continue;
            // The mask has one bit per channel: 1 for red, 2 for green, 4 for blue.
            bytes = co_await run.edgePreserving(std::move(bytes), strength, preserve, 1 << i);
            context.throwIfCancelled();
        }
    const bool luminance =
        settings.strength > 0 && reduceNoiseThreshold(settings.strength, settings.preserveDetails) > 0;
    const int chromaRadius = int(std::lround(settings.reduceColorNoise * 6 * pixelsPerUnit));
    const bool sharpen = settings.sharpenDetails > 0;
    if (luminance) {
        // bytes is copied, not moved, as its colour is needed again below. Halo 0 is enough
        // because each luminance comes from its own pixel alone; the next step then smooths only
        // red, where the plane carries it.
        QByteArray plane = co_await run.bands(bytes, 0, BandKernel(lumaPlaneRows));
        plane = co_await run.edgePreserving(std::move(plane), settings.strength, settings.preserveDetails, 1);
        context.throwIfCancelled();
        std::function<QByteArray(QByteArray)> apply = [plane = std::move(plane)](QByteArray input) {
            return applyLuma(input, plane);
        };
        bytes = co_await runIsolated(std::move(apply), std::move(bytes), "apply luminance");
        context.throwIfCancelled();
    }
    if (chromaRadius > 0 || sharpen) {
        const int sharpenRadius = std::max(1, int(std::lround(pixelsPerUnit)));
        // Sharpening weakens in a reduced image: a setting of 0.5 gives 0.2 at full size and 0.1
        // at half size.
        const double amount = sharpen ? settings.sharpenDetails * 0.4 * std::min(pixelsPerUnit, 1.0) : 0;
        // Each of the three box passes reaches one radius further, so a colour radius of 3 asks
        // for 10 rows; a smaller halo would let band borders show.
        const int halo = std::max(chromaRadius, sharpen ? sharpenRadius : 0) * 3 + 1;
        BandKernel finish = [chromaRadius, sharpenRadius, amount](const BandSlice& slice) {
            return finishNoiseRows(slice, chromaRadius, sharpenRadius, amount);
        };
        bytes = co_await run.bands(std::move(bytes), halo, std::move(finish));
        context.throwIfCancelled();
    }
    co_return imageFromFilterPixels(std::move(bytes), width, height);
}

}  // namespace vd
