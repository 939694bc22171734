/*
 * Averages each pixel with the nearby grid samples whose colour lies within a threshold of its
 * own, then optionally runs an edge pass over that result. smartBlur packs the settings into one
 * uniform vector, whose slot order both the shader passes and selectiveMean's lane paths rely on.
 * selectiveMean picks one of three ways to compute the mean, and smartPass draws either pass
 * through the shader, band by band.
 */
#include "engine/filters/blur/smart_blur.h"

#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/blur/smart_blur_lanes.h"
#include "engine/filters/blur/smart_blur_mean.h"
#include "engine/filters/engine/draw_in_bands.h"
#include "engine/filters/engine/run_in_bands.h"
#include "engine/filters/model/filter_run_context.h"

#include <algorithm>

namespace vd {

namespace {

// Takes uniforms by value because it overwrites slots 2 and 3; source and noise are references, so
// the caller must keep them alive until the task finishes.
Task<QImage> smartPass(const QImage& source, const QImage& noise, const FilterRunContext& context, bool edgePass,
                       std::vector<float> uniforms) {
    uniforms[3] = edgePass ? 1.0f : 0.0f;
    const SmartBlurShader& wrapper = SmartBlurShader::instance();
    std::function<Shader(double)> shaderForBand = [&wrapper, &source, &noise, uniforms](double top) {
        std::vector<float> banded = uniforms;
        // Slot 2 tells the program where this band starts, so every band needs its own copy of the
        // vector.
        banded[2] = float(top);
        std::optional<Shader> shader = wrapper.buildShader(source, noise, std::move(banded));
        if (!shader) throw FilterRefusal("This filter could not start - try again");
        return *shader;
    };
    co_return co_await drawInBands(source.height(), kLargeBandPixelBudget, context, std::move(shaderForBand),
                                   source.width());
}

// The first pass: in two passes where every colour passes a grid that stays put, on vector lanes
// where the grid allows, the program otherwise.
Task<QImage> selectiveMean(const QImage& source, const QImage& noise, const FilterRunContext& context,
                           const std::vector<float>& uniforms) {
    const SmartGridSettings grid{uniforms[4], uniforms[5], int(uniforms[6]), uniforms[7] > 0.5f, uniforms[9],
                                 uniforms[10]};
    // Straight channels span 0..1, so a threshold of 255 levels gives 1 and rejects no colour,
    // while 254 gives about 0.996 and still needs the test.
    if (!grid.jitter && grid.threshold / 255.0f >= 1) {
        const GridMeanSettings mean{grid.radius, grid.half};
        // Named before the co_await: GCC 12 mishandles lambda temporaries inside one.
        BandWriter writer = [mean](const BandSlice& slice, std::uint8_t* rows) { gridMeanRows(slice, mean, rows); };
        co_return co_await runPixelateBands(source, gridMeanHalo(mean), context, std::move(writer));
    }
    if (!smartGridOnLanes(grid)) co_return co_await smartPass(source, noise, context, false, uniforms);
    // The lanes read the grain as four bytes a pixel, first channel only, hence the fixed format.
    const QImage grain = noise.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    BandWriter writer = [grid, grain](const BandSlice& slice, std::uint8_t* rows) {
        smartGridRows(slice, grid, grain, rows);
    };
    // The halo must cover the grid's whole reach: radius 10 with half size 4 gives ceil(10 + 1.25)
    // + 2 = 14 rows.
    co_return co_await runPixelateBands(source, smartGridHalo(grid), context, std::move(writer));
}

}  // namespace

Task<QImage> smartBlur(QImage image, SmartBlurMode mode, SmartBlurQuality quality, const FilterRunContext& context,
                       double radius, double threshold, bool jitter, QPointF noiseOrigin) {
    co_await requireProgram(SmartBlurShader::instance());
    const QImage noise = co_await blurNoiseTexture();
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Slots 2 and 3 are placeholders that smartPass fills.
    std::vector<float> uniforms = {float(source.width()),
                                   float(source.height()),
                                   0,
                                   0,
                                   float(std::max(0.0, radius)),
                                   float(threshold),
                                   float(int(quality)),
                                   jitter ? 1.0f : 0.0f,
                                   mode == SmartBlurMode::overlayEdge ? 2.0f : 1.0f,
                                   float(noiseOrigin.x()),
                                   float(noiseOrigin.y())};
    const QImage blurred = co_await selectiveMean(source, noise, context, uniforms);
    if (mode == SmartBlurMode::normal) co_return blurred;
    // The edges are sought in the blurred image, not in the source.
    co_return co_await smartPass(blurred, noise, context, true, uniforms);
}

}  // namespace vd
