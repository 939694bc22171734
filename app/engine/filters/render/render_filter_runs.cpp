/*
 * Translates the stored values of the four render filters into generator parameters and passes
 * them to renderFilterImage, which generates and composites the pixels. Both clouds filters share
 * one run and differ in their composite. Clouds and fibers fill the content frame from a stored
 * seed, while the lens flare is added over the whole image. The runs become reachable by id once
 * bindRenderFilterRuns has been called.
 */
#include "engine/filters/render/render_filter_runs.h"

#include "engine/generators/registry/generator_registry.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/render/render_filters.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

std::int64_t seedOf(const FilterValues& values) { return std::llround(values.number("seed")); }

// Widened to signed 64 bits so that opaque black, 0xFF000000, is written as 4278190080 and not as
// a negative number.
std::int64_t colorJson(std::uint32_t argb) { return std::int64_t(argb); }

// Two colours come from the user; scale, octaves and roughness are fixed. The difference flag
// stays false for Difference Clouds too, because that blend is done afterwards by the composite.
GeneratorParams cloudsParams(const FilterValues& values) {
    return GeneratorRegistry::meta(GeneratorKind::clouds).paramsFromJson(Json{{"scale", 0.3},
                                             {"octaves", 5},
                                             {"roughness", 0.5},
                                             {"fgColor", colorJson(values.color("foreground"))},
                                             {"bgColor", colorJson(values.color("background"))},
                                             {"difference", false}});
}

GeneratorParams fibersParams(const FilterValues& values) {
    return GeneratorRegistry::meta(GeneratorKind::fibers).paramsFromJson(Json{{"variance", fibersUnit(values.number("variance"))},
                                             {"strength", fibersUnit(values.number("strength"))},
                                             {"fgColor", colorJson(values.color("foreground"))},
                                             {"bgColor", colorJson(values.color("background"))}});
}

PixelFrame contentFrameOf(const FilterInput& input) {
    return renderFrameOf(input.imageFrame(), input.image.width(), input.image.height());
}

// The composite is captured by value because the returned run outlives this call.
FilterRun cloudsRun(RenderComposite composite) {
    return [composite](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
        return renderFilterImage(input.image, composite, contentFrameOf(input), cloudsParams(values), context,
                                 seedOf(values));
    };
}

Task<QImage> runFibers(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return renderFilterImage(input.image, RenderComposite::replace, contentFrameOf(input), fibersParams(values), context,
                             seedOf(values));
}

Task<QImage> runLensFlare(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const int width = input.image.width(), height = input.image.height();
    // The stored centre is a fraction of the visible area, while the generator gets a fraction of
    // the whole image, hence the conversion and the division by the image size below; an empty
    // image gives 0.
    const QPointF centre = input.visibleFractionToImage(values.point("center"));
    const GeneratorParams params =
        GeneratorRegistry::meta(GeneratorKind::lensFlare).paramsFromJson(Json{{"centerX", width > 0 ? centre.x() / width : 0.0},
                                          {"centerY", height > 0 ? centre.y() / height : 0.0},
                                          {"brightness", lensFlareBrightness(values.number("brightness"))},
                                          {"color", colorJson(values.color("color"))}});
    // The flare uses no seed value, so 0 is passed.
    return renderFilterImage(input.image, RenderComposite::plus, PixelFrame{0, 0, width, height}, params, context, 0);
}

}  // namespace

// For example, 1 gives 0, 16 gives 15 / 63 or about 0.24, and 64 gives 1.
double fibersUnit(double x) { return std::clamp((x - 1) / 63, 0.0, 1.0); }

// 100 gives 0.8 and 125 gives 1; higher values go above 1, as nothing is clamped here.
double lensFlareBrightness(double percent) { return percent / 125; }

void bindRenderFilterRuns() {
    FilterRunBindings::bind("clouds", cloudsRun(RenderComposite::replace));
    FilterRunBindings::bind("difference_clouds", cloudsRun(RenderComposite::difference));
    FilterRunBindings::bind("fibers", runFibers);
    FilterRunBindings::bind("lens_flare", runLensFlare);
}

}  // namespace vd
