/*
 * Declares the nine distort filters: their parameters, choices and the checks that span several
 * values. Small helpers make the parameters that recur, and distortSpec wraps every filter's list
 * with the same preview kind and no support. Displace and Wave have builders of their own because
 * they add a cross-check to the finished spec; the others are written straight into the list in
 * distortFilterSpecs. Ids are also the keys of the cost models, and an id not found there gets an
 * empty FilterCost.
 */
#include "engine/filters/specs/distort_filter_specs.h"

#include "core/utils/number_text.h"
#include "engine/filters/specs/param_builders.h"

namespace vd {

using namespace filter_specs;

namespace {

FilterParamSpec centerParam() {
    return point("center", tr("Center"), 0.5, 0.5);
}

// The signed strength of Pinch and Spherize, from -100 to 100 percent. The key is fixed to
// "amount", so a filter can hold only one of these; Ripple and ZigZag declare their own "amount"
// because their range or unit differs.
FilterParamSpec percentParam(double initial) {
    return slider("amount", tr("Amount"), {-100, 100, initial, 0, ParamUnit::percent, 0});
}

// Makes one end of a minimum and maximum pair, with a short label and the full name as tooltip.
// Both ends share the range 1 to 999, so the sliders alone allow a minimum above its maximum; the
// cross-check in waveSpec catches that.
FilterParamSpec waveRange(std::string key, const char* label, const char* tooltip, double initial) {
    return withTooltip(slider(std::move(key), tr(label), {1, 999, initial, initial, ParamUnit::pixels, 0}),
                       tr(tooltip));
}

// The key and the two tokens are the same wherever this is used; only the starting choice differs,
// "repeat" for Displace and Wave and "wrap" for Shear. initial has to be one of those two tokens.
FilterParamSpec edgesParam(const char* initial) {
    return withTooltip(choice("undefined_areas", tr("Edges"),
                              {{"wrap", tr("Wrap around")}, {"repeat", tr("Repeat edge pixels")}}, initial),
                       tr("Undefined areas"));
}

// The message when a minimum lies above its maximum, else nothing.
std::optional<std::string> pairProblem(const FilterValues& values, const std::string& minKey,
                                       const std::string& maxKey) {
    const double low = values.number(minKey);
    const double high = values.number(maxKey);
    // Equal ends pass, so a minimum and maximum both at 50 give a range of a single value. A NaN
    // on either side fails the comparison and falls through to the message.
    if (low <= high) return std::nullopt;
    // The text names the parameter keys, not the labels on screen: a wavelength_min of 200 against
    // a wavelength_max of 120 reports both keys with both values.
    return minKey + " (" + wireNumberText(low) + ") is above " + maxKey + " (" + wireNumberText(high) + ")";
}

// Every distort filter is made through here, so a change of preview kind or support reaches all
// nine at once. A filter that reads beyond the layer's frame would need a declaration of its own.
FilterSpec distortSpec(std::string id, std::string title, std::vector<FilterParamSpec> params) {
    // Distortions move pixels within the layer's frame; they need no margin around it.
    return declaration(std::move(id), std::move(title), true, ProxyPreview{}, std::move(params), noSupport());
}

FilterSpec displaceSpec() {
    FilterSpec spec = distortSpec(
        "displace", "Displace",
        {
            withTooltip(slider("horizontal_scale", tr("Scale H"), {-999, 999, 10, 0, ParamUnit::percent, 0}),
                        tr("Horizontal scale")),
            withTooltip(slider("vertical_scale", tr("Scale V"), {-999, 999, 10, 0, ParamUnit::percent, 0}),
                        tr("Vertical scale")),
            choice("fit", tr("Map fit"), {{"stretch", tr("Stretch to fit")}, {"tile", tr("Tile")}}, "stretch"),
            edgesParam("repeat"),
            FilterParamSpec{"map", tr("Map"), {}, {}, {}, {}, ImageParam{"The displacement map is missing"}},
        });
    // The map is the one parameter here that a range or a list of choices cannot vouch for. The
    // check asks only whether an image is referenced, not whether it can be loaded; nullopt means
    // no objection.
    spec.crossCheck = [](const FilterValues& values) -> std::optional<std::string> {
        if (!values.imageRef("map")) return std::string("Choose a displacement map");
        return std::nullopt;
    };
    return spec;
}

// The initial values satisfy the cross-check, with wavelengths 10 to 120 and amplitudes 5 to 35.
// Changed defaults must keep each minimum at or below its maximum, or the filter starts out with a
// problem to report.
FilterSpec waveSpec() {
    FilterSpec spec =
        distortSpec("wave", "Wave",
                    {
                        slider("generators", tr("Generators"), {1, 999, 5, 5, ParamUnit::plain, 0}),
                        waveRange("wavelength_min", "Wave min", "Wavelength min", 10),
                        waveRange("wavelength_max", "Wave max", "Wavelength max", 120),
                        waveRange("amplitude_min", "Amp min", "Amplitude min", 5),
                        waveRange("amplitude_max", "Amp max", "Amplitude max", 35),
                        withTooltip(slider("scale_h", tr("Scale H"), {1, 100, 100, 100, ParamUnit::percent, 0}),
                                    tr("Horizontal scale")),
                        withTooltip(slider("scale_v", tr("Scale V"), {1, 100, 100, 100, ParamUnit::percent, 0}),
                                    tr("Vertical scale")),
                        choice("type", tr("Shape"),
                               {{"sine", tr("Sine")}, {"triangle", tr("Triangle")}, {"square", tr("Square")}}, "sine"),
                        edgesParam("repeat"),
                        slider("seed", tr("Seed"), {0, 999999, 1, 1, ParamUnit::plain, 0}),
                    });
    // Reports one problem at a time, wavelengths first: if both pairs are reversed, the amplitude
    // message appears only once the wavelengths are in order.
    spec.crossCheck = [](const FilterValues& values) -> std::optional<std::string> {
        if (auto problem = pairProblem(values, "wavelength_min", "wavelength_max")) return problem;
        return pairProblem(values, "amplitude_min", "amplitude_max");
    };
    return spec;
}

}  // namespace

const std::vector<FilterSpec>& distortFilterSpecs() {
    // The builders and the tr calls run once, when this list is first made, so labels stay as they
    // were then. Callers get a reference to this one vector and share its specs.
    static const std::vector<FilterSpec> specs = {
        displaceSpec(),
        distortSpec("ripple", "Ripple",
                    {
                        slider("amount", tr("Amount"), {-999, 999, 100, 0, ParamUnit::percent, 0}),
                        choice("size", tr("Size"),
                               {{"small", tr("Small")}, {"medium", tr("Medium")}, {"large", tr("Large")}}, "medium"),
                    }),
        waveSpec(),
        distortSpec("shear", "Shear",
                    {
                        FilterParamSpec{"curve", tr("Curve"), {}, {}, {}, {}, CurveParam{{{0, 0}, {1, 0}}, 16, 0.5}},
                        edgesParam("wrap"),
                    }),
        distortSpec("twirl", "Twirl",
                    {slider("angle", tr("Angle"), {-999, 999, 50, 0, ParamUnit::degrees, 0}), centerParam()}),
        distortSpec("pinch", "Pinch", {percentParam(50), centerParam()}),
        distortSpec("spherize", "Spherize",
                    {
                        percentParam(100),
                        choice("mode", tr("Mode"),
                               {{"normal", tr("Normal")},
                                {"horizontal", tr("Horizontal only")},
                                {"vertical", tr("Vertical only")}},
                               "normal"),
                        centerParam(),
                    }),
        distortSpec("zigzag", "ZigZag",
                    {
                        slider("amount", tr("Amount"), {-100, 100, 10, 0, ParamUnit::plain, 0}),
                        slider("ridges", tr("Ridges"), {0, 20, 5, 5, ParamUnit::plain, 0}),
                        choice("style", tr("Style"),
                               {{"around_center", tr("Around center")},
                                {"out_from_center", tr("Out from center")},
                                {"pond_ripples", tr("Pond ripples")}},
                               "pond_ripples"),
                        centerParam(),
                    }),
        distortSpec(
            "polar_coordinates", "Polar Coordinates",
            {
                choice("mode", tr("Mode"),
                       {{"rect_to_polar", tr("Rectangular to polar")}, {"polar_to_rect", tr("Polar to rectangular")}},
                       "rect_to_polar"),
                centerParam(),
            }),
    };
    return specs;
}

}  // namespace vd
