/*
 * Declares the noise filters: their parameters, their preview policy and how far each one reaches
 * around a pixel. The simple ones are written straight into the list, while Add Noise and Reduce
 * Noise have builders of their own. Reduce Noise adds per-channel sliders in a loop and works out
 * its reach from the current values. The list is built once, at the first call of
 * noiseFilterSpecs.
 */
#include "engine/filters/specs/noise_filter_specs.h"

#include "engine/filters/specs/param_builders.h"

#include <cmath>

namespace vd {

using namespace filter_specs;

namespace {

// Shared by Dust & Scratches and Median, so a change here reaches both. Their linearSupport looks
// the value up under this same key, radius, and gives radius + 1: 2 at the default, 501 at the
// maximum. The last number sets sliderMax to 50 while max stays at 500.
FilterParamSpec radiusParam() {
    return slider("radius", tr("Radius"), {1, 500, 1, 1, ParamUnit::pixels, 0, 50});
}

FilterSpec addNoiseSpec() {
    return declaration("noise", "Add Noise", true, FullResPreview{},
                       {
                           slider("amount", tr("Amount"), {0, 400, 15, 0, ParamUnit::percent, 0}),
                           withTooltip(choice("distribution", tr("Type"),
                                              {{"uniform", tr("Uniform")}, {"gaussian", tr("Gaussian")}}, "uniform"),
                                       tr("Distribution")),
                           withTooltip(toggle("monochromatic", tr("Mono"), true), tr("Monochromatic")),
                       },
                       noSupport());
}

// Twice the luminance smoothing radius at the largest strength (4), three pixels per colour
// smoothing step, and 3 + 2 for the detail passes.
std::optional<double> reduceNoiseSupport(const FilterValues& values) {
    // The strength and detail sliders are not read; the fixed 13 (2 x 4 + 3 + 2) already covers
    // them at their largest. Only the colour part varies: 45 gives 2.7, rounded up to 3 steps, so
    // 13 + 9 = 22. The result runs from 13 at 0 to 31 at 100.
    const double colour = values.number("reduce_color_noise");
    return 13.0 + 3.0 * std::ceil(colour * 6.0 / 100.0);
}

FilterSpec reduceNoiseSpec() {
    // One condition copied into all six channel sliders, so they show only in advanced mode.
    const ParamVisibility advanced = whenChoice("mode", "advanced");
    std::vector<FilterParamSpec> params = {
        choice("mode", tr("Mode"), {{"basic", tr("Basic")}, {"advanced", tr("Advanced")}}, "basic"),
        slider("strength", tr("Strength"), {0, 10, 6, 0, ParamUnit::plain, 0}),
        withTooltip(slider("preserve_details", tr("Details"), {0, 100, 60, 0, ParamUnit::percent, 0}),
                    tr("Preserve Details")),
        withTooltip(slider("reduce_color_noise", tr("Color"), {0, 100, 45, 0, ParamUnit::percent, 0}),
                    tr("Reduce Color Noise")),
        withTooltip(slider("sharpen_details", tr("Sharpen"), {0, 100, 25, 0, ParamUnit::percent, 0}),
                    tr("Sharpen Details")),
        toggle("remove_jpeg_artifact", tr("Remove JPEG Artifact"), false),
    };
    struct Channel {
        const char* prefix;
        const char* group;
        ParamGroupTone tone;
    };
    // Appends strength and then details for red, green and blue, six sliders after the six common
    // ones. The keys come from the prefix, as in red_strength and red_preserve_details, so
    // changing a prefix renames two parameters.
    for (const Channel& channel :
         {Channel{"red", "Red", ParamGroupTone::red}, Channel{"green", "Green", ParamGroupTone::green},
          Channel{"blue", "Blue", ParamGroupTone::blue}}) {
        FilterParamSpec strength = shownWhen(
            withGroup(slider(std::string(channel.prefix) + "_strength", tr("Strength"), {0, 10, 0, 0}), channel.group),
            advanced);
        FilterParamSpec details =
            shownWhen(withGroup(withTooltip(slider(std::string(channel.prefix) + "_preserve_details", tr("Details"),
                                                   {0, 100, 0, 0, ParamUnit::percent, 0}),
                                            tr("Preserve Details")),
                                channel.group),
                      advanced);
        // The builders have no wrapper for the tone, so it is set on the finished parameters,
        // before they are moved into the list.
        strength.groupTone = channel.tone;
        details.groupTone = channel.tone;
        params.push_back(std::move(strength));
        params.push_back(std::move(details));
    }
    return declaration("reduce_noise", "Reduce Noise", true, FullResPreview{}, std::move(params), reduceNoiseSupport);
}

}  // namespace

const std::vector<FilterSpec>& noiseFilterSpecs() {
    static const std::vector<FilterSpec> specs = {
        addNoiseSpec(),
        declaration("despeckle", "Despeckle", false, FullResPreview{}, {}, constantSupport(3)),
        declaration("dust_and_scratches", "Dust & Scratches", true, FullResPreview{},
                    {radiusParam(), slider("threshold", tr("Threshold"), {0, 255, 0, 0, ParamUnit::levels, 0})},
                    linearSupport("radius", 1, 1)),
        declaration("median", "Median", true, FullResPreview{}, {radiusParam()}, linearSupport("radius", 1, 1)),
        reduceNoiseSpec(),
    };
    return specs;
}

}  // namespace vd
