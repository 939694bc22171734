/*
 * Describes the nine blur filters as data: their parameters, preview kind and support, with no
 * pixel work done here. Each filter with parameters has its own builder, and blurFilterSpecs joins
 * those with the three that have none in one list, which callers share by reference. The cost
 * models look up the same ids, parameter keys and choice tokens as plain strings, so a rename has
 * to be made on both sides.
 */
#include "engine/filters/specs/blur_filter_specs.h"

#include "engine/filters/model/fold_angle90.h"
#include "engine/filters/specs/param_builders.h"

namespace vd {

using namespace filter_specs;

namespace {

FilterSpec boxBlurSpec() {
    return declaration("box_blur", "Box Blur", true, AutoPreview{},
                       {slider("radius", tr("Radius"), {1, 2000, 10, 1, ParamUnit::pixels, 0, 50})},
                       linearSupport("radius", 1, 1));
}

FilterSpec gaussianBlurSpec() {
    return declaration("gaussian_blur", "Gaussian Blur", true, FullResPreview{},
                       {slider("radius", tr("Radius"), {0.1, 1000, 6, 1, ParamUnit::pixels, 1, 20})},
                       linearSupport("radius", 3, 2));
}

FilterSpec motionBlurSpec() {
    FilterParamSpec angle = slider("angle", tr("Angle"), {-90, 90, 0, 0, ParamUnit::degrees, 0});
    // Taken by reference so that the edits below land in angle itself. They have to come before
    // declaration, whose braced list copies angle.
    auto& range = std::get<SliderParam>(angle.kind);
    // The slider spans -90 to 90, while the accepted range is a full turn each way, with
    // foldAngle90 as the normaliser. An angle of 270 is thus off the slider but still within the
    // accepted range.
    range.acceptMinOverride = -360;
    range.acceptMaxOverride = 360;
    range.normalize = foldAngle90;
    return declaration("motion_blur", "Motion Blur", true, AutoPreview{},
                       {angle, slider("distance", tr("Distance"), {1, 2000, 24, 1, ParamUnit::pixels, 0, 100})},
                       linearSupport("distance", 0.5, 2));
}

// One amount serves both methods: at 10, radialCost counts a spin of 10 degrees or a zoom down to
// 1 - 10 / 200 = 0.95. The upper end of 100 keeps that scale at 0.5 or more; at 200 its logarithm
// would no longer be finite.
FilterSpec radialBlurSpec() {
    return declaration(
        "radial_blur", "Radial Blur", true, AutoPreview{},
        {
            slider("amount", tr("Amount"), {1, 100, 10, 10, ParamUnit::plain, 0}),
            choice("method", tr("Method"), {{"spin", "Spin"}, {"zoom", "Zoom"}}, "spin"),
            choice("quality", tr("Quality"), {{"draft", "Draft"}, {"good", "Good"}, {"best", "Best"}}, "good"),
            point("center", tr("Center"), 0.5, 0.5),
        },
        // The smart-filter outsets give Radial Blur its margins by their own rule.
        noSupport());
}

// smartBlurCost takes any quality other than "low" and "high" as medium, and any mode other than
// "normal" as needing the edge pass, so a new token falls into those cases without an error.
FilterSpec smartBlurSpec() {
    return declaration(
        "smart_blur", "Smart Blur", true, FullResPreview{},
        {
            slider("radius", tr("Radius"), {0.1, 100, 3, 3, ParamUnit::pixels, 1}),
            slider("threshold", tr("Threshold"), {0.1, 100, 25, 25, ParamUnit::levels, 1}),
            choice("quality", tr("Quality"), {{"low", "Low"}, {"medium", "Medium"}, {"high", "High"}}, "medium"),
            choice("mode", tr("Mode"),
                   {{"normal", "Normal"}, {"edge_only", "Edge Only"}, {"overlay_edge", "Overlay Edge"}}, "normal"),
        },
        linearSupport("radius", 1, 2));
}

FilterSpec surfaceBlurSpec() {
    return declaration("surface_blur", "Surface Blur", true, FullResPreview{},
                       {
                           slider("radius", tr("Radius"), {1, 100, 5, 5, ParamUnit::pixels, 0}),
                           slider("threshold", tr("Threshold"), {2, 255, 15, 15, ParamUnit::levels, 0}),
                       },
                       linearSupport("radius", 1, 1));
}

}  // namespace

const std::vector<FilterSpec>& blurFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        declaration("average", "Average", false, FullResPreview{}, {}, noSupport()),
        declaration("blur", "Blur", false, FullResPreview{}, {}, constantSupport(2)),
        declaration("blur_more", "Blur More", false, FullResPreview{}, {}, constantSupport(4)),
        boxBlurSpec(),
        gaussianBlurSpec(),
        motionBlurSpec(),
        radialBlurSpec(),
        smartBlurSpec(),
        surfaceBlurSpec(),
    };
    return specs;
}

}  // namespace vd
