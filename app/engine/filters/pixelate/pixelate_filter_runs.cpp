/*
 * Adapts stored filter values to the pixelate filters. bindPixelateFilterRuns puts one run under
 * each id; a run reads its values by key, scales lengths from source units to image pixels and
 * passes the image on with the context. Grid filters get their cells through gridFor, while the
 * halftone and mezzotint take the content origin directly.
 */
#include "engine/filters/pixelate/pixelate_filter_runs.h"

#include "engine/filters/engine/cell_grid.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/pixelate/color_halftone.h"
#include "engine/filters/pixelate/crystallize.h"
#include "engine/filters/pixelate/facet.h"
#include "engine/filters/pixelate/fragment.h"
#include "engine/filters/pixelate/mezzotint.h"
#include "engine/filters/pixelate/mosaic.h"
#include "engine/filters/pixelate/pointillize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

// The order must match MezzotintType, because mezzotintTypeOf casts the index: "coarse_dots" at
// index 3 becomes coarseDots. Inserting a name in one list alone would shift every later type.
constexpr const char* kMezzotintTypes[] = {"fine_dots",      "medium_dots",   "grainy_dots",   "coarse_dots",
                                           "short_lines",    "medium_lines",  "long_lines",    "short_strokes",
                                           "medium_strokes", "long_strokes"};

// Throws on an unlisted name. runMezzotint is a plain function that calls this while building its
// arguments, so the exception reaches its caller directly and not through the task.
MezzotintType mezzotintTypeOf(const std::string& text) {
    const auto* found = std::find(std::begin(kMezzotintTypes), std::end(kMezzotintTypes), text);
    if (found == std::end(kMezzotintTypes)) throw std::invalid_argument("unknown mezzotint type \"" + text + "\"");
    return MezzotintType(found - std::begin(kMezzotintTypes));
}

// Values hold numbers as reals, so the seed is rounded to the nearest whole number, halves away
// from zero.
std::int64_t seedOf(const FilterValues& values) { return std::llround(values.number("seed")); }

Task<QImage> runPointillize(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return pointillize(input.image, values.color("background"), gridFor(input, values.number("cell")), context,
                       seedOf(values));
}

Task<QImage> runMosaic(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return mosaic(input.image, gridFor(input, values.number("cell")), context);
}

Task<QImage> runMezzotint(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const QPointF origin = input.contentOriginInImage();
    return mezzotint(input.image, context, seedOf(values), mezzotintTypeOf(values.choice("type")), origin.x(),
                     origin.y(), input.scale);
}

Task<QImage> runCrystallize(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return crystallize(input.image, gridFor(input, values.number("cell")), context, seedOf(values));
}

Task<QImage> runColorHalftone(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const QPointF origin = input.contentOriginInImage();
    // The cell side is the dot's diameter in image pixels, never under 2: a radius of 1 at scale
    // 0.5 would give 1 and is raised to 2.
    const double cell = std::max(2.0, values.number("max_radius") * 2 * input.scale);
    return colorHalftone(input.image, {values.number("angle_r"), values.number("angle_g"), values.number("angle_b")},
                         context, cell, origin.x(), origin.y());
}

}  // namespace

CellGrid gridFor(const FilterInput& input, double cell) {
    const QPointF origin = input.contentOriginInImage();
    // A cell of 10 units at scale 0.05 would be half a pixel wide, so it is raised to 1.
    return {origin.x(), origin.y(), std::max(1.0, cell * input.scale)};
}

int scaledPixels(const FilterInput& input, double n) {
    const double pixels = std::round(n * input.scale);
    // The cap is applied before the cast because converting a real too large for int is undefined.
    // A length of 4 at scale 0.3 gives round(1.2) = 1, and one that rounds to 0 also gives 1.
    return pixels >= 1 ? int(std::min(pixels, 1e6)) : 1;
}

void bindPixelateFilterRuns() {
    FilterRunBindings::bind("color_halftone", runColorHalftone);
    FilterRunBindings::bind("crystallize", runCrystallize);
    FilterRunBindings::bind("facet", [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        return facet(input.image, scaledPixels(input, 2), context);
    });
    FilterRunBindings::bind("fragment", [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        return fragment(input.image, scaledPixels(input, 4), context);
    });
    FilterRunBindings::bind("mezzotint", runMezzotint);
    FilterRunBindings::bind("mosaic", runMosaic);
    FilterRunBindings::bind("pointillize", runPointillize);
}

}  // namespace vd
