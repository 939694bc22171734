/*
 * Connects filter ids to the functions that run them. bindStylizeFilterRuns registers one function
 * per id; when called, that function reads the stored values by key, turns them into pixel units
 * and enums, and passes the image on to the filter's own entry point. Lengths in source units are
 * multiplied by input.scale and percentages divided by 100. Patterns are placed from the content
 * origin, which ties them to the layer and not to the image's corner.
 */
#include "engine/filters/stylize/stylize_filter_runs.h"

#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/stylize/diffuse.h"
#include "engine/filters/stylize/emboss.h"
#include "engine/filters/stylize/extrude.h"
#include "engine/filters/stylize/find_edges.h"
#include "engine/filters/stylize/oil_paint.h"
#include "engine/filters/stylize/solarize.h"
#include "engine/filters/stylize/tiles.h"
#include "engine/filters/stylize/trace_contour.h"
#include "engine/filters/stylize/wind.h"

#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

// Rounds instead of truncating, so a stored 6.9999999 still gives seed 7.
std::int64_t seedOf(const FilterValues& values) { return std::llround(values.number("seed")); }

// The content origin rounded to whole pixels, halves away from zero.
std::pair<int, int> roundedOrigin(const FilterInput& input) {
    const QPointF origin = input.contentOriginInImage();
    return {int(std::lround(origin.x())), int(std::lround(origin.y()))};
}

// A cell is at least one pixel wide, since a small size or scale could otherwise ask for less. The
// origin keeps its fraction here, unlike in roundedOrigin.
CellGrid gridAt(const FilterInput& input, double cellPixels) {
    const QPointF origin = input.contentOriginInImage();
    return {origin.x(), origin.y(), std::max(1.0, cellPixels)};
}

Task<QImage> runWind(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const auto [ox, oy] = roundedOrigin(input);
    // The names stand in the order of WindMethod's members, so a change to the enum needs the same
    // change here.
    const auto method = byPosition<WindMethod>(values.choice("method"), {"wind", "blast", "stagger"});
    return wind(input.image, values.choice("direction") == "from_right", method, ox, oy, context, input.scale,
                seedOf(values));
}

Task<QImage> runTraceContour(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return traceContour(input.image, int(std::lround(values.number("level"))), context, values.choice("edge") == "upper");
}

Task<QImage> runTiles(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    // The tile count applies to the shorter visible side: 800 x 600 source units with 10 tiles and
    // a scale of 2 give a side of 600 / 10 * 2 = 120 image pixels.
    const double shorter = std::min(input.visibleRect.width(), input.visibleRect.height());
    const double side = shorter / values.number("tiles") * input.scale;
    const auto fill = byPosition<TilesFill>(values.choice("fill"), {"color", "transparent", "inverse", "unaltered"});
    return tiles(input.image, values.color("color"), fill, gridAt(input, side), context, seedOf(values),
                 values.number("max_offset") / 100);
}

// Converts the visible rectangle's corners and centre to image pixels, so the vanishing point, the
// content bounds, the cell size and the depth share one unit.
ExtrudeSetup extrudeSetupOf(const FilterInput& input, const FilterValues& values) {
    const QPointF topLeft = input.sourceToImage(input.visibleRect.topLeft());
    const QPointF bottomRight = input.sourceToImage(input.visibleRect.bottomRight());
    const QPointF centre = input.sourceToImage(input.visibleRect.center());
    ExtrudeSetup setup;
    setup.grid = gridAt(input, values.number("size") * input.scale);
    setup.vanishingX = centre.x();
    setup.vanishingY = centre.y();
    // Half the visible diagonal: 600 x 800 image pixels give 500. The lower limit of 1 keeps it
    // above zero for an empty rectangle.
    setup.halfDiagonal = std::max(1.0, std::hypot(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()) / 2);
    setup.contentLeft = topLeft.x();
    setup.contentTop = topLeft.y();
    setup.contentRight = bottomRight.x();
    setup.contentBottom = bottomRight.y();
    setup.depth = values.number("depth") * input.scale;
    setup.type = values.choice("type") == "pyramids" ? ExtrudeType::pyramids : ExtrudeType::blocks;
    setup.levelBased = values.choice("depth_mode") == "level";
    setup.solidFront = values.flag("solid_front");
    setup.maskIncomplete = values.flag("mask_incomplete");
    setup.seed = seedOf(values);
    return setup;
}

Task<QImage> runExtrude(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return extrude(input.image, context, extrudeSetupOf(input, values));
}

// Only the height is a length and takes the scale. The amount is a percentage, so 150 becomes 1.5,
// and the angle is passed on in its stored unit.
Task<QImage> runEmboss(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return emboss(input.image, context, values.number("amount") / 100, values.number("angle"),
                  values.number("height") * input.scale);
}

Task<QImage> runDiffuse(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const auto [ox, oy] = roundedOrigin(input);
    const auto mode = byPosition<DiffuseMode>(values.choice("mode"), {"normal", "darken_only", "lighten_only", "anisotropic"});
    return diffuse(input.image, mode, ox, oy, context, seedOf(values));
}

Task<QImage> runOilPaint(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return oilPaint(input.image, OilPaintParams::from(values, input.contentOriginInImage(), input.scale), context);
}

}  // namespace

// Find edges and solarize read no stored values, so small lambdas drop that argument to fit the
// signature the other runs share.
void bindStylizeFilterRuns() {
    FilterRunBindings::bind("diffuse", runDiffuse);
    FilterRunBindings::bind("emboss", runEmboss);
    FilterRunBindings::bind("extrude", runExtrude);
    FilterRunBindings::bind("find_edges", [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        return findEdges(input.image, context);
    });
    FilterRunBindings::bind("oil_paint", runOilPaint);
    FilterRunBindings::bind("solarize", [](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        return solarize(input.image, context);
    });
    FilterRunBindings::bind("tiles", runTiles);
    FilterRunBindings::bind("trace_contour", runTraceContour);
    FilterRunBindings::bind("wind", runWind);
}

}  // namespace vd
