/*
 * Turns stored filter values into distort mappings and registers a run for each filter id. The
 * runs take three routes: warps about a point build their mapping at once, row and column shifts
 * first build offset tables on a pixel job, and displacement first fetches its map from the store.
 * All three end in applyDistort. Lengths are multiplied by the input's scale or taken as a share
 * of the content's shorter side, so the picture keeps its proportions at other scales.
 */
#include "engine/filters/distort/distort_filter_runs.h"

#include "engine/filters/distort/apply_distort.h"
#include "engine/filters/distort/distort_tables.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/engine/pixel_job.h"
#include "engine/filters/maps/filter_map_store.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"

#include <cmath>
#include <numbers>

namespace vd {

namespace {

// Share of the shorter side per unit of ripple amount: amount 100 on a side of 1000 pixels gives 9
// pixels.
constexpr double kRippleAmountFactor = 8.999999999999999e-05;

// Any choice other than "wrap" means repeat.
DistortEdges edgesOf(const FilterValues& values) {
    return values.choice("undefined_areas") == "wrap" ? DistortEdges::wrap : DistortEdges::repeat;
}

// The scale brings the side to image pixels: a 300 x 200 frame at scale 2 gives 400.
double shorterSide(const FilterInput& input) {
    return std::min(input.frame.width(), input.frame.height()) * input.scale;
}

// A filter warping about its "center" point.
FilterRun centred(std::function<DistortMapping(const FilterInput&, const FilterValues&)> mappingOf) {
    // mappingOf runs during this call and applyDistort takes its arguments by value, so the
    // references are not needed once the task is returned. The edges are fixed at repeat;
    // "undefined_areas" is not read on this route.
    return [mappingOf](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
        return applyDistort(input.image, DistortEdges::repeat, input.imageFrame(), mappingOf(input, values),
                            input.visibleFractionToImage(values.point("center")), context);
    };
}

using TablesOf = std::function<OffsetTables(const FilterInput&, const FilterValues&, int columns, int rows)>;

// Input, values and context are taken by value because the coroutine suspends while its caller's
// references may go away.
Task<QImage> runTabled(TablesOf tablesOf, bool fixedRepeat, FilterInput input, FilterValues values,
                       FilterRunContext context) {
    const QRectF frame = input.imageFrame();
    // The same alignment that applyDistort repeats on the same image size, so the table lengths
    // match its check. A frame from 10.3 to 20.2 across asks for 11 columns; an empty one asks the
    // builder for 0 columns and 0 rows.
    const QRectF aligned = distortFrameFor(frame, input.image.width(), input.image.height());
    const int columns = int(std::lround(aligned.width())), rows = int(std::lround(aligned.height()));
    // Wave's tables of many generators take a while on a large layer: built away from the thread
    // that drives the run.
    std::function<OffsetTables()> building = [tablesOf, input, values, columns, rows] {
        // Works on the closure's own copies, so the job borrows nothing from the suspended
        // coroutine.
        return tablesOf(input, values, columns, rows);
    };
    Task<OffsetTables> built = runPixelJob(std::move(building));
    // The first table holds the row offsets and the second the column offsets. Swapped, they would
    // still pass the length check on a square frame.
    OffsetTables tables = co_await built;
    // Named before the co_await: GCC 12 destroys a temporary inside one twice.
    DistortMapping mapping = DistortOffsetTable{std::move(tables.first), std::move(tables.second)};
    // The unaligned frame goes in, since applyDistort aligns it itself. No centre is given because
    // an offset table does not use one.
    Task<QImage> drawing = applyDistort(input.image, fixedRepeat ? DistortEdges::repeat : edgesOf(values), frame,
                                        std::move(mapping), std::nullopt, context);
    co_return co_await drawing;
}

// A filter shifting rows and columns by tables built for the frame's whole rows and columns.
FilterRun tabled(TablesOf tablesOf, bool fixedRepeat) {
    // The call copies input, values and context into the coroutine's parameters before its first
    // suspension.
    return [tablesOf, fixedRepeat](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
        return runTabled(tablesOf, fixedRepeat, input, values, context);
    };
}

// Unknown text falls back to sine.
WaveShape waveShapeOf(const std::string& text) {
    if (text == "triangle") return WaveShape::triangle;
    if (text == "square") return WaveShape::square;
    return WaveShape::sine;
}

// A share of the shorter side: on 1000 pixels small gives 15, large 60 and any other text 30.
double rippleFactor(const std::string& size) {
    if (size == "small") return 0.015;
    if (size == "large") return 0.06;
    return 0.03;
}

// With no map chosen the image comes back as a copy, while a chosen map that the store cannot
// deliver refuses the run.
Task<QImage> runDisplace(FilterInput input, FilterValues values, FilterRunContext context) {
    const std::optional<std::string>& digest = values.imageRef("map");
    if (!digest) co_return copyImage(input.image);
    const std::optional<QImage> map = co_await FilterMapStore::instance().imageOf(*digest);
    if (!map) throw FilterRefusal("The displacement map is missing");
    // A stored scale of 100 becomes a shift scale of 128 pixels at input scale 1 and 256 at scale
    // 2. The last field is the input scale again: when tiling, the pass divides frame positions by
    // it, so at scale 2 one map pixel spans two image pixels.
    DistortDisplace displace{*map, values.number("horizontal_scale") * 1.28 * input.scale,
                             values.number("vertical_scale") * 1.28 * input.scale,
                             values.choice("fit") == "tile" ? DisplaceFit::tile : DisplaceFit::stretch, input.scale};
    co_return co_await applyDistort(input.image, edgesOf(values), input.imageFrame(), std::move(displace), std::nullopt,
                                    context);
}

}  // namespace

// Amount 50 on a shorter side of 1000 pixels gives 200 pixels.
double zigzagAmplitude(double amount, double shorterSidePixels) { return amount * 0.004 * shorterSidePixels; }

void bindDistortFilterRuns() {
    FilterRunBindings::bind("displace", [](const FilterInput& input, const FilterValues& values,
                                           const FilterRunContext& context) { return runDisplace(input, values, context); });
    FilterRunBindings::bind("polar_coordinates", centred([](const FilterInput&, const FilterValues& values) {
                                // Any mode other than "polar_to_rect" runs from rectangular to
                                // polar.
                                return DistortMapping(DistortPolar{values.choice("mode") == "polar_to_rect"
                                                                       ? PolarDirection::polarToRect
                                                                       : PolarDirection::rectToPolar});
                            }));
    FilterRunBindings::bind("zigzag", centred([](const FilterInput& input, const FilterValues& values) {
                                const std::string& style = values.choice("style");
                                // An unknown style falls back to pond ripples.
                                const ZigZagStyle kind = style == "around_center"     ? ZigZagStyle::aroundCenter
                                                         : style == "out_from_center" ? ZigZagStyle::outFromCenter
                                                                                      : ZigZagStyle::pondRipples;
                                // The amplitude is a length and follows the image size; ridges is
                                // passed on unscaled.
                                return DistortMapping(DistortZigZag{
                                    zigzagAmplitude(values.number("amount"), shorterSide(input)), values.number("ridges"), kind});
                            }));
    FilterRunBindings::bind("spherize", centred([](const FilterInput&, const FilterValues& values) {
                                const std::string& mode = values.choice("mode");
                                const SpherizeAxis axis = mode == "horizontal" ? SpherizeAxis::horizontal
                                                          : mode == "vertical" ? SpherizeAxis::vertical
                                                                               : SpherizeAxis::normal;
                                // Percent to a fraction. The pass clamps it to -1..1, so 150
                                // becomes 1.5 here and draws as 1.
                                return DistortMapping(DistortSpherize{values.number("amount") / 100, axis});
                            }));
    FilterRunBindings::bind("pinch", centred([](const FilterInput&, const FilterValues& values) {
                                return DistortMapping(DistortPinch{values.number("amount") / 100});
                            }));
    FilterRunBindings::bind("twirl", centred([](const FilterInput&, const FilterValues& values) {
                                // Degrees to radians: 180 becomes pi.
                                return DistortMapping(DistortTwirl{values.number("angle") * std::numbers::pi / 180});
                            }));
    FilterRunBindings::bind("shear", tabled(
                                         [](const FilterInput&, const FilterValues& values, int columns, int rows) {
                                             // Shear shifts rows alone, yet the column table still
                                             // needs one zero per frame column to pass
                                             // applyDistort's length check.
                                             return OffsetTables{
                                                 buildShearTable(columns, values.curve("curve").points, rows),
                                                 std::vector<float>(std::size_t(columns), 0.0f)};
                                         },
                                         false));
    FilterRunBindings::bind("wave", tabled(
                                        [](const FilterInput& input, const FilterValues& values, int columns, int rows) {
                                            // Amplitudes and wavelengths are lengths and take the
                                            // scale, while scale_h and scale_v are percentages and
                                            // do not. Generators and seed are rounded to whole
                                            // numbers before the call.
                                            const double p = input.scale;
                                            return buildWaveTable(
                                                columns, int(std::lround(values.number("generators"))), rows,
                                                std::uint32_t(std::lround(values.number("seed"))),
                                                waveShapeOf(values.choice("type")), values.number("amplitude_max") * p,
                                                values.number("amplitude_min") * p, values.number("scale_h") / 100,
                                                values.number("scale_v") / 100, values.number("wavelength_max") * p,
                                                values.number("wavelength_min") * p);
                                        },
                                        false));
    FilterRunBindings::bind("ripple", tabled(
                                          [](const FilterInput& input, const FilterValues& values, int columns, int rows) {
                                              // Both lengths follow the shorter side: amount 100
                                              // with size "large" on 1000 pixels gives 9 and 60.
                                              // The final true makes the edges repeat whatever the
                                              // stored choice.
                                              const double side = shorterSide(input);
                                              return buildRippleTable(columns, rows,
                                                                      values.number("amount") * kRippleAmountFactor * side,
                                                                      rippleFactor(values.choice("size")) * side);
                                          },
                                          true));
}

}  // namespace vd
