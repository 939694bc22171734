/*
 * Declares the sharpening filters. Three are fixed, with no parameters and a reach of 2, while
 * Smart Sharpen and Unsharp Mask have sliders that decide how far they reach. Smart Sharpen takes
 * the larger of its blur reach and the reach of its shadow and highlight tones, which are read
 * under the keys that toneParams builds. sharpenFilterSpecs makes the list at its first call.
 */
#include "engine/filters/specs/sharpen_filter_specs.h"

#include "engine/filters/model/fold_angle90.h"
#include "engine/filters/specs/param_builders.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace filter_specs;

namespace {

// The motion blur's length per unit of radius.
const double kMotionLengthPerSigma = std::sqrt(12.0);

// The prefix forms the keys, as in shadow_fade, and toneReach joins them again in the same way, so
// prefixes and endings must match in both.
std::vector<FilterParamSpec> toneParams(const std::string& prefix, const std::string& group) {
    return {
        withGroup(slider(prefix + "_fade", tr("Fade"), {0, 100, 0, 0, ParamUnit::percent, 0}), group),
        withGroup(slider(prefix + "_tonal_width", tr("Tonal Width"), {0, 100, 50, 50, ParamUnit::percent, 0}), group),
        withGroup(slider(prefix + "_radius", tr("Radius"), {1, 100, 1, 1, ParamUnit::pixels, 0}), group),
    };
}

// The reach of a tone (shadows or highlights) that widens the sharpening, in source units.
std::optional<double> toneReach(const FilterValues& values, const std::string& prefix) {
    // A tone with no fade or no width adds nothing, whatever its radius. Fade starts at 0, so by
    // default neither tone counts.
    if (values.number(prefix + "_fade") > 0 && values.number(prefix + "_tonal_width") > 0)
        return 3.0 * values.number(prefix + "_radius");
    return std::nullopt;
}

std::optional<double> smartSharpenSupport(const FilterValues& values) {
    const std::string& remove = values.choice("remove");
    const double radius = values.number("radius");
    // Used for lens, the one option not tested below. At radius 10 lens gives 21, gaussian 30, and
    // motion about 18.3: a length of 34.6, halved because the streak runs to both sides, plus 1.
    double reach = 2.0 * radius + 1.0;
    if (remove == "gaussian")
        reach = 3.0 * radius;
    else if (remove == "motion")
        reach = radius * kMotionLengthPerSigma / 2.0 + 1.0;
    // Tones can only widen the reach. With lens at radius 1 the blur needs 3, but an active shadow
    // tone of radius 20 raises that to 60, and the final 2 makes it 62.
    for (const char* prefix : {"shadow", "highlight"})
        if (std::optional<double> tone = toneReach(values, prefix)) reach = std::max(reach, *tone);
    return reach + 2.0;
}

FilterSpec smartSharpenSpec() {
    FilterParamSpec angle =
        shownWhen(slider("angle", tr("Angle"), {-90, 90, 0, 0, ParamUnit::degrees, 0}), whenChoice("remove", "motion"));
    // A reference into angle, so these settings must be made before angle is copied into the list
    // below. The slider itself spans -90..90, while the accept limits are set to -360..360 with
    // foldAngle90 as the normalizer.
    auto& range = std::get<SliderParam>(angle.kind);
    range.acceptMinOverride = -360;
    range.acceptMaxOverride = 360;
    range.normalize = foldAngle90;
    std::vector<FilterParamSpec> params = {
        slider("amount", tr("Amount"), {1, 500, 100, 100, ParamUnit::percent, 0}),
        slider("radius", tr("Radius"), {0.1, 64, 1, 1, ParamUnit::pixels, 1}),
        withTooltip(slider("reduce_noise", tr("Noise"), {0, 100, 10, 0, ParamUnit::percent, 0}), tr("Reduce Noise")),
        choice("remove", tr("Remove"),
               {{"gaussian", "Gaussian Blur"}, {"lens", "Lens Blur"}, {"motion", "Motion Blur"}}, "lens"),
        angle,
    };
    // The loop variable is a plain reference so that each parameter can be moved out of the
    // temporary vector.
    for (auto& tone : toneParams("shadow", "Shadows")) params.push_back(std::move(tone));
    for (auto& tone : toneParams("highlight", "Highlights")) params.push_back(std::move(tone));
    return declaration("smart_sharpen", "Smart Sharpen", true, FullResPreview{}, std::move(params),
                       smartSharpenSupport);
}

// The id sharpen belongs to Unsharp Mask, while the filter titled Sharpen is sharpen_basic. Run
// bindings and cost models are looked up by id, so the two must not be swapped. At the default
// radius of 2 the reach is 3 x 2 + 2 = 8.
FilterSpec unsharpMaskSpec() {
    return declaration("sharpen", "Unsharp Mask", true, FullResPreview{},
                       {
                           slider("amount", tr("Amount"), {0, 500, 100, 0, ParamUnit::percent, 0}),
                           slider("radius", tr("Radius"), {0.1, 1000, 2, 2, ParamUnit::pixels, 1, 10}),
                           slider("threshold", tr("Threshold"), {0, 255, 0, 0, ParamUnit::levels, 0}),
                       },
                       linearSupport("radius", 3, 2));
}

}  // namespace

const std::vector<FilterSpec>& sharpenFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        declaration("sharpen_basic", "Sharpen", false, FullResPreview{}, {}, constantSupport(2)),
        declaration("sharpen_edges", "Sharpen Edges", false, FullResPreview{}, {}, constantSupport(2)),
        declaration("sharpen_more", "Sharpen More", false, FullResPreview{}, {}, constantSupport(2)),
        smartSharpenSpec(),
        unsharpMaskSpec(),
    };
    return specs;
}

}  // namespace vd
