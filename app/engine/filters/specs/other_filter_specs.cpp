/*
 * Declares a mixed family: a custom kernel, High Pass, HSB/HSL, Maximum, Minimum and Offset.
 * Maximum and Minimum share one builder and differ only in id and title, and both HSB/HSL choices
 * take their options from modeOptions. otherFilterSpecs collects everything in a static vector at
 * its first call and returns that same vector afterwards.
 */
#include "engine/filters/specs/other_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

#include <cmath>

namespace vd {

using namespace filter_specs;

namespace {

FilterSpec customSpec() {
    KernelParam kernel;
    // Five rows of five weights, with the centre in the middle. They add up to 5 - 4 = 1, so with
    // scale 1 and offset 0 an even area keeps its value while differences from the four neighbours
    // are strengthened. The outermost weights lie two pixels from the centre, which is why the
    // support below is 2; a larger kernel would need more.
    kernel.initial = {0, 0,  0,  0,  0,  //
                      0, 0,  -1, 0,  0,  //
                      0, -1, 5,  -1, 0,  //
                      0, 0,  -1, 0,  0,  //
                      0, 0,  0,  0,  0};
    // No builder exists for a kernel, so its parameter is written as a plain aggregate. The four
    // empty braces stand for the members between the label and the kind, and must follow the
    // member order of FilterParamSpec.
    return declaration("custom", "Custom", true, FullResPreview{},
                       {
                           FilterParamSpec{"kernel", tr("Kernel"), {}, {}, {}, {}, std::move(kernel)},
                           withTooltip(slider("scale", tr("Scale"), {1, 9999, 1, 1, ParamUnit::plain, 0, 100}),
                                       tr("The weighted sum is divided by this")),
                           withTooltip(slider("offset", tr("Offset"), {-9999, 9999, 0, 0, ParamUnit::plain, 0}),
                                       tr("Added to every channel after scaling")),
                       },
                       constantSupport(2));
}

std::vector<ChoiceOption> modeOptions() {
    return {{"rgb", tr("RGB")}, {"hsb", tr("HSB")}, {"hsl", tr("HSL")}};
}

// The radius may have one decimal, so the reach is rounded down and one pixel is added: 0.2 gives
// 1, 3.7 gives 4 and 500 gives 501. Anything changed here applies to both Maximum and Minimum.
FilterSpec minMaxSpec(std::string id, std::string title) {
    return declaration(
        std::move(id), std::move(title), true, AutoPreview{},
        {
            slider("radius", tr("Radius"), {0.2, 500, 1, 1, ParamUnit::pixels, 1, 50}),
            withTooltip(choice("preserve", tr("Preserve"), {{"squareness", tr("Square")}, {"roundness", tr("Round")}},
                               "roundness"),
                        tr("Keep the shapes square or round as they grow")),
        },
        [](const FilterValues& values) { return std::optional<double>(std::floor(values.number("radius")) + 1.0); });
}

}  // namespace

// High Pass reaches 3 x radius + 2, so 11 at its default radius of 3. HSB/HSL reports a reach of
// exactly 0, which is not the same as Offset, whose noSupport returns an empty optional.
const std::vector<FilterSpec>& otherFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        customSpec(),
        declaration("high_pass", "High Pass", true, FullResPreview{},
                    {slider("radius", tr("Radius"), {0, 250, 3, 0, ParamUnit::pixels, 1, 50})},
                    linearSupport("radius", 3, 2)),
        declaration("hsb_hsl", "HSB/HSL", true, FullResPreview{},
                    {
                        withTooltip(choice("input", tr("Input"), modeOptions(), "rgb"),
                                    tr("Input Mode - how the channels are read")),
                        withTooltip(choice("row_order", tr("Row order"), modeOptions(), "hsb"),
                                    tr("Row Order - how the channels are written")),
                    },
                    constantSupport(0)),
        minMaxSpec("maximum", "Maximum"),
        minMaxSpec("minimum", "Minimum"),
        declaration("offset", "Offset", true, AutoPreview{},
                    {
                        withTooltip(slider("horizontal", tr("Horizontal"), {-30000, 30000, 0, 0, ParamUnit::pixels, 0}),
                                    tr("Pixels to the right (negative: to the left)")),
                        withTooltip(slider("vertical", tr("Vertical"), {-30000, 30000, 0, 0, ParamUnit::pixels, 0}),
                                    tr("Pixels down (negative: up)")),
                        withTooltip(choice("undefined", tr("Fill"),
                                           {{"transparent", tr("Transparent")},
                                            {"repeat_edge", tr("Repeat Edge Pixels")},
                                            {"wrap_around", tr("Wrap Around")}},
                                           "wrap_around"),
                                    tr("Undefined Areas - what fills the uncovered side")),
                    },
                    noSupport()),
    };
    return specs;
}

}  // namespace vd
