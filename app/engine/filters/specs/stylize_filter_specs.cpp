/*
 * Declares the stylize family, mostly with one builder function per filter and a shared slider
 * helper. Each declaration pairs its parameters with a support: none, a constant, a linear rule,
 * or a function of several values as for Wind and Oil Paint. Choices and flags also steer which
 * further parameters show. stylizeFilterSpecs builds the list at its first call and returns the
 * same one afterwards.
 */
#include "engine/filters/specs/stylize_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace filter_specs;

namespace {

// Sliders of this family keep their neutral value at the default.
FilterParamSpec plainSlider(std::string key, const char* label, double min, double max, double initial,
                            ParamUnit unit = ParamUnit::plain, int decimals = 0) {
    // initial fills both the third and the fourth place, initial and neutral. The seventh is left
    // out, so sliderMax stays empty. The label is translated here and has to be passed in as plain
    // English.
    return slider(std::move(key), tr(label), {min, max, initial, initial, unit, decimals});
}

FilterSpec windSpec() {
    return declaration(
        "wind", "Wind", true, FullResPreview{},
        {
            choice("method", tr("Method"), {{"wind", tr("Wind")}, {"blast", tr("Blast")}, {"stagger", tr("Stagger")}},
                   "wind"),
            choice("direction", tr("Direction"),
                   {{"from_right", tr("From the Right")}, {"from_left", tr("From the Left")}}, "from_right"),
            seedParam(),
        },
        // The longest streak of each method, plus one.
        [](const FilterValues& values) -> std::optional<double> {
            // Only the method matters for the reach; direction and seed do not change it. The last
            // return serves wind, the default, and would also catch a method added to the choice
            // without a line of its own here.
            const std::string& method = values.choice("method");
            if (method == "blast") return 97.0;
            if (method == "stagger") return 33.0;
            return 25.0;
        });
}

FilterSpec traceContourSpec() {
    return declaration("trace_contour", "Trace Contour", true, FullResPreview{},
                       {
                           plainSlider("level", "Level", 0, 255, 128, ParamUnit::levels),
                           choice("edge", tr("Edge"), {{"lower", tr("Lower")}, {"upper", tr("Upper")}}, "lower"),
                       },
                       constantSupport(1));
}

// The color parameter shows only while fill is color, which is also the default. That word is both
// an option of fill and the key of the parameter, and whenChoice refers to the option.
FilterSpec tilesSpec() {
    return declaration(
        "tiles", "Tiles", true, ProxyPreview{},
        {
            withTooltip(plainSlider("tiles", "Tiles", 1, 99, 10), tr("Number of tiles across the shorter side")),
            withTooltip(plainSlider("max_offset", "Max offset", 1, 99, 10, ParamUnit::percent),
                        tr("Largest move of a tile, as a share of its size")),
            withTooltip(choice("fill", tr("Fill"),
                               {{"color", tr("Color")},
                                {"transparent", tr("Transparent")},
                                {"inverse", tr("Inverse Image")},
                                {"unaltered", tr("Unaltered Image")}},
                               "color"),
                        tr("What shows between the tiles")),
            shownWhen(withTooltip(color("color", tr("Color"), 0xFFFFFFFFu), tr("The colour between the tiles")),
                      whenChoice("fill", "color")),
            seedParam(),
        },
        noSupport());
}

// The upper end is fixed at 10 with one decimal, so the two numbers a caller passes are min and
// initial, not min and max. All sliders made here land in the Brush group.
FilterParamSpec oilSlider(std::string key, const char* label, const char* tooltip, double min, double initial) {
    return withTooltip(withGroup(plainSlider(std::move(key), label, min, 10, initial, ParamUnit::plain, 1), "Brush"),
                       tr(tooltip));
}

// Twice the smoothing, the stroke length and three brush sizes of the oil paint settings at
// scale 1, plus 3.
std::optional<double> oilPaintSupport(const FilterValues& values) {
    // The lower bounds guard against values below the sliders' ranges; inside them the formulas
    // already stay above, with 1.12, 2 and 2.2 as their smallest results.
    const double smoothing = std::max(1.0, 1.2 * values.number("stylization") + 1.0);
    const double strokeLength = std::max(1.0, 2.0 * values.number("cleanliness") + 2.0);
    const double brushSize = std::max(0.5, 2.0 * values.number("scale") + 2.0);
    // With the defaults, stylization 2.5, cleanliness 5 and scale 1, the parts are 4, 12 and 4,
    // which gives 8 + 12 + 12 + 3 = 35. With all three at 10 it is 26 + 22 + 66 + 3 = 117. A
    // change to how the settings turn into smoothing, stroke length or brush size has to be
    // repeated here.
    return 2.0 * smoothing + strokeLength + 3.0 * brushSize + 3.0;
}

FilterSpec oilPaintSpec() {
    // Refers to the toggle by its key. Angle and shine show only while lighting is on, as it is at
    // the start, and neither enters the support.
    const ParamVisibility lit = whenFlag("lighting");
    return declaration(
        "oil_paint", "Oil Paint", true, FullResPreview{},
        {
            oilSlider("stylization", "Stylization", "How smooth the strokes are", 0.1, 2.5),
            oilSlider("cleanliness", "Cleanliness", "How long the strokes are", 0, 5),
            oilSlider("scale", "Scale", "How thick the paint is", 0.1, 1),
            oilSlider("bristle", "Bristle", "Bristle detail", 0, 5),
            withGroup(toggle("lighting", tr("Lighting"), true), "Lighting"),
            shownWhen(withGroup(plainSlider("angle", "Angle", -180, 180, -60, ParamUnit::degrees), "Lighting"), lit),
            shownWhen(withGroup(plainSlider("shine", "Shine", 0, 10, 1, ParamUnit::plain, 1), "Lighting"), lit),
        },
        oilPaintSupport);
}

// solid_front applies to blocks alone, so it hides for pyramids. depth has no pixel unit, unlike
// size.
FilterSpec extrudeSpec() {
    return declaration(
        "extrude", "Extrude", true, ProxyPreview{},
        {
            choice("type", tr("Type"), {{"blocks", tr("Blocks")}, {"pyramids", tr("Pyramids")}}, "blocks"),
            plainSlider("size", "Size", 2, 255, 30, ParamUnit::pixels),
            plainSlider("depth", "Depth", 1, 255, 30),
            withTooltip(choice("depth_mode", tr("Depth from"), {{"random", tr("Random")}, {"level", tr("Level-based")}},
                               "random"),
                        tr("Random heights, or heights from brightness")),
            shownWhen(toggle("solid_front", tr("Solid front faces"), false), whenChoice("type", "blocks")),
            toggle("mask_incomplete", tr("Mask incomplete blocks"), false),
            seedParam(),
        },
        noSupport());
}

// Half the height plus 2: 3.5 at the default height of 3 and 52 at 100. Angle and amount leave the
// reach alone.
FilterSpec embossSpec() {
    return declaration("emboss", "Emboss", true, FullResPreview{},
                       {
                           plainSlider("angle", "Angle", -180, 180, 135, ParamUnit::degrees),
                           plainSlider("height", "Height", 1, 100, 3, ParamUnit::pixels),
                           plainSlider("amount", "Amount", 1, 500, 100, ParamUnit::percent),
                       },
                       linearSupport("height", 0.5, 2));
}

// Every mode has the same reach of one pixel, so the support can be a constant.
FilterSpec diffuseSpec() {
    return declaration("diffuse", "Diffuse", true, FullResPreview{},
                       {
                           choice("mode", tr("Mode"),
                                  {{"normal", tr("Normal")},
                                   {"darken_only", tr("Darken Only")},
                                   {"lighten_only", tr("Lighten Only")},
                                   {"anisotropic", tr("Anisotropic")}},
                                  "normal"),
                           seedParam(),
                       },
                       constantSupport(1));
}

}  // namespace

// The entries read row by row, in alphabetical order of their titles. Find Edges and Solarize have
// no parameters and are declared in place; Solarize gives a reach of 0 rather than an empty one.
const std::vector<FilterSpec>& stylizeFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        diffuseSpec(),  embossSpec(),
        extrudeSpec(),  declaration("find_edges", "Find Edges", false, FullResPreview{}, {}, constantSupport(1)),
        oilPaintSpec(), declaration("solarize", "Solarize", false, FullResPreview{}, {}, constantSupport(0)),
        tilesSpec(),    traceContourSpec(),
        windSpec(),
    };
    return specs;
}

}  // namespace vd
