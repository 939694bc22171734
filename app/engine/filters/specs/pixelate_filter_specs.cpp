/*
 * Declares the filters that break an image into cells, dots or strokes. Those that fit one
 * pattern, with a dialog, a proxy preview and no support, go through cellFilter; Facet, Fragment
 * and Mezzotint call declaration directly because they use a full resolution preview. The list is
 * built at the first call of pixelateFilterSpecs and kept for the rest of the run.
 */
#include "engine/filters/specs/pixelate_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

namespace vd {

using namespace filter_specs;

namespace {

// label and tooltip arrive as plain English and are translated here, so callers must not wrap them
// in tr. initial is used twice, as the starting and the neutral value: red starts at 108 and is
// also neutral there, not at 0.
FilterParamSpec screenAngle(std::string key, const char* label, const char* tooltip, double initial) {
    return withTooltip(
        withGroup(slider(std::move(key), tr(label), {-360, 360, initial, initial, ParamUnit::degrees, 0}),
                  "Screen angles"),
        tr(tooltip));
}

FilterSpec cellFilter(std::string id, std::string title, std::vector<FilterParamSpec> params) {
    // Cell filters rework pixels only inside the layer; they need no margin around it.
    return declaration(std::move(id), std::move(title), true, ProxyPreview{}, std::move(params), noSupport());
}

// The wire values are what the type choice is set by; fine_dots is also named as the initial value
// in the Mezzotint declaration, so the two must stay in step.
std::vector<ChoiceOption> mezzotintTypes() {
    return {
        {"fine_dots", tr("Fine Dots")},           {"medium_dots", tr("Medium Dots")},
        {"grainy_dots", tr("Grainy Dots")},       {"coarse_dots", tr("Coarse Dots")},
        {"short_lines", tr("Short Lines")},       {"medium_lines", tr("Medium Lines")},
        {"long_lines", tr("Long Lines")},         {"short_strokes", tr("Short Strokes")},
        {"medium_strokes", tr("Medium Strokes")}, {"long_strokes", tr("Long Strokes")},
    };
}

}  // namespace

// Facet and Fragment have no parameters and no dialog, so their reach is a constant, 3 and 5. The
// cell sliders share a key but not a range: Mosaic starts at 2, Crystallize and Pointillize at 3.
const std::vector<FilterSpec>& pixelateFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        cellFilter("color_halftone", "Color Halftone",
                   {
                       withTooltip(slider("max_radius", tr("Max radius"), {4, 127, 8, 8, ParamUnit::pixels, 0}),
                                   tr("Maximum dot radius")),
                       screenAngle("angle_r", "Red", "Red screen angle", 108),
                       screenAngle("angle_g", "Green", "Green screen angle", 162),
                       screenAngle("angle_b", "Blue", "Blue screen angle", 90),
                   }),
        cellFilter("crystallize", "Crystallize",
                   {slider("cell", tr("Cell size"), {3, 300, 10, 10, ParamUnit::pixels, 0}), seedParam()}),
        declaration("facet", "Facet", false, FullResPreview{}, {}, constantSupport(3)),
        declaration("fragment", "Fragment", false, FullResPreview{}, {}, constantSupport(5)),
        declaration("mezzotint", "Mezzotint", true, FullResPreview{},
                    {choice("type", tr("Type"), mezzotintTypes(), "fine_dots"), seedParam()}, noSupport()),
        cellFilter("mosaic", "Mosaic", {slider("cell", tr("Cell size"), {2, 200, 10, 10, ParamUnit::pixels, 0})}),
        cellFilter(
            "pointillize", "Pointillize",
            {
                slider("cell", tr("Cell size"), {3, 300, 5, 5, ParamUnit::pixels, 0}),
                withTooltip(color("background", tr("Background"), 0xFFFFFFFFu), tr("The colour between the dots")),
                seedParam(),
            }),
    };
    return specs;
}

}  // namespace vd
