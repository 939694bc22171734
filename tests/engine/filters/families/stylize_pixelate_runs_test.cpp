// The stylize and pixelate run bindings: their supports at the defaults and the conversions from
// stored values and source units to what the kernels receive.
#include "../engine/filter_test_images.h"
#include "family_test_support.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/stylize/diffuse.h"
#include "engine/filters/stylize/oil_paint.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/stylize/tiles.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// Starts from the filter's defaults and applies the changes in order, so a later entry for the
// same key wins. withValue returns a new set, hence the assignment. The id must be a registered
// one, since the result of the lookup is used directly.
FilterValues withChanges(const char* id, std::initializer_list<std::pair<const char*, FilterValue>> changes) {
    FilterValues values = filterSpecById(id)->defaults();
    for (const auto& [key, value] : changes) values = values.withValue(key, value);
    return values;
}

// Scale is image pixels per source unit, so the source rectangle is the image size divided by it:
// 60 x 40 pixels at 0.25 stand for 240 x 160 units. It must not be zero.
FilterInput inputOf(const QImage& image, double scale, QRectF visible) {
    FilterInput input;
    input.image = image;
    input.scale = scale;
    input.sourceRect = QRectF(0, 0, image.width() / scale, image.height() / scale);
    input.frame = visible;
    input.visibleRect = visible;
    return input;
}

// Goes through the binding table as the application's declarations do. The family's bind function
// must have run before, because find returns nothing callable for an unbound id.
QImage runBound(const char* id, const FilterInput& input, const FilterValues& values) {
    return test::settle(FilterRunBindings::find(id)(input, values, test::noCancel()));
}

TEST(StylizePixelateRuns, SupportsAtTheDefaults) {
    const std::pair<const char*, std::optional<double>> supports[] = {
        {"oil_paint", 35},     {"emboss", 3.5},      {"fragment", 5},         {"facet", 3},
        {"find_edges", 1},     {"solarize", 0},      {"diffuse", 1},          {"trace_contour", 1},
        {"tiles", std::nullopt}, {"extrude", std::nullopt}, {"mosaic", std::nullopt}, {"crystallize", std::nullopt}};
    for (const auto& [id, support] : supports) EXPECT_EQ(filterSpecById(id)->supportFor(withChanges(id, {})), support) << id;
    const std::pair<const char*, double> winds[] = {{"wind", 25}, {"blast", 97}, {"stagger", 33}};
    for (const auto& [method, support] : winds)
        EXPECT_EQ(filterSpecById("wind")->supportFor(withChanges("wind", {{"method", ChoiceValue{method}}})), support);
}

TEST(StylizePixelateRuns, ConvertStoredValuesIntoPixels) {
    bindStylizeFilterRuns();
    bindPixelateFilterRuns();
    const QImage picture = test::detailedImage(60, 40);
    const FilterInput quarter = inputOf(picture, 0.25, QRectF(0, 0, 240, 160));
    // A cell of 2 units at scale 0.25 is half a pixel. It is raised to one pixel, and a mosaic of
    // one-pixel cells is the picture itself.
    EXPECT_EQ(runBound("mosaic", quarter, withChanges("mosaic", {{"cell", NumberValue{2}}})), picture);

    const FilterInput plain = inputOf(picture, 1, QRectF(0, 0, 60, 40));
    // A stored 12.5 must round up to seed 13, not be cut to 12. The second comparison shows that
    // the two seeds really give different pictures.
    const QImage halfway = runBound("diffuse", plain, withChanges("diffuse", {{"seed", NumberValue{12.5}}}));
    EXPECT_EQ(halfway, test::settle(diffuse(picture, DiffuseMode::normal, 0, 0, test::noCancel(), 13)));
    EXPECT_NE(halfway, test::settle(diffuse(picture, DiffuseMode::normal, 0, 0, test::noCancel(), 12)));

    // 300 x 200 visible at scale 2 with 10 tiles: sides of 200 / 10 x 2 = 40 pixels.
    const QImage wide = test::detailedImage(600, 400);
    const FilterInput twice = inputOf(wide, 2, QRectF(0, 0, 300, 200));
    // The stored offset is a percentage and the kernel takes a fraction, so 40 becomes 0.4. The
    // tile side follows the visible height of 200, the shorter side.
    EXPECT_EQ(runBound("tiles", twice, withChanges("tiles", {{"max_offset", NumberValue{40}}})),
              test::settle(tiles(wide, 0xFFFFFFFFu, TilesFill::color, {0, 0, 40}, test::noCancel(), 1, 0.4)));

    // 4 x 0.1 is 0.4, which would round to nothing; the result never goes below one pixel here.
    EXPECT_EQ(scaledPixels(inputOf(picture, 0.1, {}), 4), 1);
    EXPECT_EQ(scaledPixels(inputOf(picture, 2, {}), 4), 8);
    EXPECT_EQ(scaledPixels(inputOf(picture, 3, {}), 2), 6);
}

TEST(StylizePixelateRuns, OilPaintSettingsFollowTheValuesAndScale) {
    const OilPaintParams p = OilPaintParams::from(withChanges("oil_paint", {}), QPointF(12, -4), 2);
    EXPECT_DOUBLE_EQ(p.smoothing, 8);      // (1.2 x 2.5 + 1) x 2
    EXPECT_DOUBLE_EQ(p.strokeLength, 24);  // (2 x 5 + 2) x 2
    EXPECT_DOUBLE_EQ(p.brushSize, 8);      // (2 x 1 + 2) x 2
    EXPECT_DOUBLE_EQ(p.bristle, 0.5);
    EXPECT_DOUBLE_EQ(p.shine, 0.1);
    // The origin is negated but not multiplied by the scale of 2, unlike the lengths above.
    // Bristle and shine are plain ratios and do not scale either.
    EXPECT_DOUBLE_EQ(p.originShiftX, -12);
    EXPECT_DOUBLE_EQ(p.originShiftY, 4);
    EXPECT_DOUBLE_EQ(p.inverseScale, 0.5);
    EXPECT_TRUE(p.lighting);
}

}  // namespace
}  // namespace vd
