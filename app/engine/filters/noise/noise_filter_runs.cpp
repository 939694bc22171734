/*
 * Registers one function per noise filter that reads the stored values by key, turns percentages
 * into fractions and radii into whole pixels at the input's scale, and hands the image to the
 * filter's own routine. A missing key or a value of another kind throws FilterValueStateError out
 * of the getter, before the routine is called.
 */
#include "engine/filters/noise/noise_filter_runs.h"

#include "engine/filters/blur/median_filter.h"
#include "engine/filters/blur/surface_blur.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/noise/add_noise.h"
#include "engine/filters/noise/reduce_noise.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// Radius 3 at scale 0.5 is 1.5 and rounds to 2; radius 1 at 0.25 rounds to 0 and is raised to 1,
// so a strongly reduced image is still filtered.
int wholePixels(double units, double scale) { return std::max(1, int(std::lround(units * scale))); }

ReduceNoiseSettings reduceNoiseSettings(const FilterValues& values) {
    ReduceNoiseSettings settings;
    settings.strength = values.number("strength");
    settings.preserveDetails = values.number("preserve_details") / 100;
    settings.reduceColorNoise = values.number("reduce_color_noise") / 100;
    settings.sharpenDetails = values.number("sharpen_details") / 100;
    settings.removeJpegArtifact = values.flag("remove_jpeg_artifact");
    // The per-channel pairs are filled in only in advanced mode. The order red, green, blue
    // matters, as reduceNoise takes the position in the list as the channel to smooth.
    if (values.choice("mode") == "advanced") {
        settings.channels.emplace();
        for (const std::string channel : {"red", "green", "blue"})
            settings.channels->emplace_back(values.number(channel + "_strength"),
                                            values.number(channel + "_preserve_details") / 100);
    }
    return settings;
}

Task<QImage> runReduceNoise(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    // The grid offset is the negated origin: content starting at column 5 gives gridX -5, so
    // columns 5, 13 and 21 count as block edges.
    const QPointF origin = input.contentOriginInImage();
    return reduceNoise(input.image, reduceNoiseSettings(values), int(std::lround(-origin.x())),
                       int(std::lround(-origin.y())), context, input.scale);
}

}  // namespace

void bindNoiseFilterRuns() {
    FilterRunBindings::bind("noise", [](const FilterInput& input, const FilterValues& values,
                                        const FilterRunContext& context) {
        // Every text other than "gaussian" selects uniform noise.
        const auto distribution =
            values.choice("distribution") == "gaussian" ? NoiseDistribution::gaussian : NoiseDistribution::uniform;
        return addNoise(input.image, distribution, values.flag("monochromatic"), context, values.number("amount") / 100);
    });
    FilterRunBindings::bind("reduce_noise", runReduceNoise);
    FilterRunBindings::bind("despeckle", [](const FilterInput& input, const FilterValues&,
                                            const FilterRunContext& context) {
        return despeckle(input.image, context, input.scale);
    });
    FilterRunBindings::bind("dust_and_scratches", [](const FilterInput& input, const FilterValues& values,
                                                     const FilterRunContext& context) {
        // The radius follows the scale, while the threshold is a colour level and is only rounded.
        return medianFilter(input.image, wholePixels(values.number("radius"), input.scale), context,
                            int(std::lround(values.number("threshold"))));
    });
    FilterRunBindings::bind("median", [](const FilterInput& input, const FilterValues& values,
                                         const FilterRunContext& context) {
        return medianFilter(input.image, wholePixels(values.number("radius"), input.scale), context);
    });
}

}  // namespace vd
