/*
 * Adapts each blur filter's stored values to the arguments of its blur routine and registers the
 * adapters by filter id. bindBlurFilterRuns is the way in: short adapters are lambdas there, while
 * the two that must turn option texts into enums are named functions. Radii and distances are
 * multiplied by input.scale on the way, but angles, thresholds and the radial amount are passed
 * without it.
 */
#include "engine/filters/blur/blur_filter_runs.h"

#include "engine/filters/blur/average_blur.h"
#include "engine/filters/blur/binomial_blur.h"
#include "engine/filters/blur/box_blur.h"
#include "engine/filters/blur/directional_blur.h"
#include "engine/filters/blur/smart_blur.h"
#include "engine/filters/blur/surface_blur.h"
#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

// A length in whole pixels, at least 1.
int wholePixels(double units, double scale) {
    // The floor keeps a small length from vanishing on a reduced image: 0.6 at scale 0.5 is 0.3,
    // rounds to 0 and becomes 1. Halves round away from zero, so 5 at scale 0.5 gives 3.
    return std::max(1, int(std::lround(units * scale)));
}

// A plain function, not a coroutine, so an unknown option throws from the call itself, before a
// task exists.
Task<QImage> runRadial(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const std::string& method = values.choice("method");
    if (method != "spin" && method != "zoom") throw std::invalid_argument("unknown option \"" + method + "\"");
    const std::string& quality = values.choice("quality");
    // Preset to good, so the last branch below only has to reject texts that match none of the
    // three.
    RadialQuality level = RadialQuality::good;
    if (quality == "draft")
        level = RadialQuality::draft;
    else if (quality == "best")
        level = RadialQuality::best;
    else if (quality != "good")
        throw std::invalid_argument("unknown option \"" + quality + "\"");
    // The method was checked above, so anything but spin can only be zoom here.
    return radialBlur(input.image, input.visibleFractionToImage(values.point("center")),
                      method == "spin" ? RadialMethod::spin : RadialMethod::zoom, level, context,
                      values.number("amount"));
}

Task<QImage> runSmart(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const std::string& quality = values.choice("quality");
    SmartBlurQuality level = SmartBlurQuality::medium;
    if (quality == "low")
        level = SmartBlurQuality::low;
    else if (quality == "high")
        level = SmartBlurQuality::high;
    else if (quality != "medium")
        throw std::invalid_argument("unknown option \"" + quality + "\"");
    const std::string& text = values.choice("mode");
    // Unlike quality, a text that matches neither name is not refused but selects normal.
    const SmartBlurMode mode = text == "edge_only"      ? SmartBlurMode::edgeOnly
                               : text == "overlay_edge" ? SmartBlurMode::overlayEdge
                                                        : SmartBlurMode::normal;
    // Brought to the same scaled units as the radius: a top left of (100, 40) at scale 0.5 gives
    // (50, 20).
    const QPointF origin = input.sourceRect.topLeft() * input.scale;
    return smartBlur(input.image, mode, level, context, values.number("radius") * input.scale,
                     values.number("threshold"), true, origin);
}

}  // namespace

void bindBlurFilterRuns() {
    FilterRunBindings::bind("average", [](const FilterInput& input, const FilterValues&, const FilterRunContext&) {
        return averageBlur(input);
    });
    FilterRunBindings::bind("blur", [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        // The pass count is fixed and ignores input.scale. One pass needs 2 rows of halo, the
        // three of blur_more need 6.
        return binomialBlur(input.image, 1, context);
    });
    FilterRunBindings::bind("blur_more",
                            [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
                                return binomialBlur(input.image, 3, context);
                            });
    FilterRunBindings::bind("box_blur",
                            [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
                                return boxBlur(input.image, wholePixels(values.number("radius"), input.scale), context);
                            });
    FilterRunBindings::bind(
        "gaussian_blur", [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
            // The radius stays fractional, with no rounding and no floor of 1: radius 1 at scale
            // 0.25 is passed as 0.25.
            return FilterEngine::gaussianBlur(input.image, values.number("radius") * input.scale, context);
        });
    FilterRunBindings::bind(
        "motion_blur", [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
            // Only the distance is scaled, since resizing both axes equally leaves an angle
            // unchanged.
            return motionBlur(input.image, context, values.number("angle"), values.number("distance") * input.scale);
        });
    FilterRunBindings::bind("radial_blur", runRadial);
    FilterRunBindings::bind("smart_blur", runSmart);
    FilterRunBindings::bind("surface_blur",
                            [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
                                // The threshold is rounded to a whole number but not scaled, as it
                                // is not a length.
                                return surfaceBlur(input.image, wholePixels(values.number("radius"), input.scale),
                                                   context, int(std::lround(values.number("threshold"))));
                            });
}

}  // namespace vd
