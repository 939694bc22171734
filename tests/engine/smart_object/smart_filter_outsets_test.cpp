// Filter outsets, the paint rectangle and the draw rectangles of padded rasters.
#include "engine/smart_object/smart_filter_outsets.h"

#include "smart_object_test_support.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::filterEntry;
using test::gaussian;
using test::smartLayer;

// The ids run g0, g1 and so on, so entries of one stack stay distinct while sharing a radius.
std::vector<SmartFilterEntry> gaussians(int count, double radius) {
    std::vector<SmartFilterEntry> entries;
    for (int i = 0; i < count; ++i) entries.push_back(gaussian("g" + std::to_string(i), radius));
    return entries;
}

// The centre is given as fractions of the source: 0.5, 0.5 is its middle and 0, 0 its top left
// corner.
SmartFilterEntry radial(std::string method, double amount, double x, double y) {
    return filterEntry("r", "radial_blur",
                       Json{{"amount", amount}, {"method", method}, {"center", Json::array({x, y})}});
}

// The number of entries picks the function under test: a single entry is measured by itself, more
// go through the capped stack sum.
struct OutsetCase {
    const char* what;
    std::vector<SmartFilterEntry> entries;
    QSizeF source;
    SmartFilterInsets expected;
};

TEST(SmartFilterOutsetsTest, StacksAddUpToTheLongerSide) {
    // Besides its own case, this entry pads the spin case to two entries, which sends it through
    // the capped sum without adding any reach.
    SmartFilterEntry disabled = gaussian("off", 10);
    disabled.enabled = false;
    SmartFilterEntry adjust;
    adjust.kind = SmartFilterKind::adjust;
    adjust.id = "a";
    SmartFilterEntry unknown;
    unknown.id = "u";
    // A Gaussian of 10 reaches 32 units, so two reach 64 and ten would reach 320 but stop at the
    // longer side, 100. The spin about the corner of a 30 x 40 source sweeps a circle of radius
    // 50, the diagonal: 50 left and above, 50 - 30 = 20 right, 50 - 40 = 10 below. In a stack the
    // 50s are cut to 40.
    const std::vector<OutsetCase> cases{
        {"one Gaussian 10", gaussians(1, 10), {100, 80}, {32, 32, 32, 32}},
        {"two Gaussians 10", gaussians(2, 10), {100, 80}, {64, 64, 64, 64}},
        {"ten Gaussians 10, capped", gaussians(10, 10), {100, 80}, {100, 100, 100, 100}},
        {"radial zoom 100 centred", {radial("zoom", 100, 0.5, 0.5)}, {200, 100}, {100, 50, 100, 50}},
        {"radial spin at the corner", {radial("spin", 10, 0, 0)}, {30, 40}, {50, 50, 20, 10}},
        {"radial spin at the corner, in a stack", {radial("spin", 10, 0, 0), disabled}, {30, 40}, {40, 40, 20, 10}},
        {"disabled, adjustment and unreadable entries", {disabled, adjust, unknown}, {100, 80}, {}},
        {"an unknown filter", {filterEntry("z", "zz")}, {100, 80}, {}},
    };
    for (const OutsetCase& c : cases) {
        // One entry's own outset is not capped: the spin's circle passes the longer side.
        const SmartFilterInsets got = c.entries.size() == 1 ? smartFilterEntryOutset(c.entries[0], c.source)
                                                            : smartFilterOutsets(c.entries, c.source);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.left << " " << got.top << " " << got.right << " "
                                   << got.bottom;
    }
}

TEST(SmartFilterOutsetsTest, ACoverFitThatCropsTheSidesGrowsOnlyTopAndBottom) {
    // A 200 x 100 source in a 100 x 100 box: cover shows its middle 100 x 100.
    const auto layer = smartLayer("s", {200, 100}, {0, 0, 100, 100}, gaussians(1, 10), SmartObjectFit::cover);
    // Cover draws at scale 1 and hides 50 units on each side, more than the blur's 32, so the
    // width stays 100 while the height becomes 100 + 2 * 32.
    const std::optional<QRectF> rect = smartFilterPaintRect(*layer);
    ASSERT_TRUE(rect);
    EXPECT_EQ(*rect, QRectF(0, -32, 100, 164));
    // Without filters there is no rectangle at all, rather than one equal to the box.
    EXPECT_FALSE(smartFilterPaintRect(*smartLayer("plain", {200, 100}, {0, 0, 100, 100})));
}

// The source rectangle is in raster pixels, padding included; the target is in the box's units and
// may start below zero.
struct DrawCase {
    SmartObjectFit fit;
    QRectF src;
    QRectF dst;
};

TEST(SmartFilterOutsetsTest, DrawRectanglesPlaceTheContentByFitAndTakeThePaddingAtReachedEdges) {
    // A 400 x 200 raster in a 100 x 100 box, without padding: exactly the fit placement.
    const std::vector<DrawCase> plain{
        {SmartObjectFit::cover, {100, 0, 200, 200}, {0, 0, 100, 100}},
        {SmartObjectFit::contain, {0, 0, 400, 200}, {0, 25, 100, 50}},
        {SmartObjectFit::stretch, {0, 0, 400, 200}, {0, 0, 100, 100}},
    };
    for (const DrawCase& c : plain) {
        const auto layer = smartLayer("s", {400, 200}, {0, 0, 100, 100}, {}, c.fit);
        const SmartObjectPlacement placed = smartObjectDrawRects(*layer, {400, 200}, {});
        EXPECT_EQ(placed.src, c.src) << int(c.fit);
        EXPECT_EQ(placed.dst, c.dst) << int(c.fit);
    }
    // The same content carrying 20 pixels of padding a side: cover takes it only above and below.
    const SmartFilterInsets pad{20, 20, 20, 20};
    // Padding scales with the content. Cover draws at 0.5, so 20 pixels become 10 units, and its
    // crop starts at 100 + 20. Contain draws at 0.25, giving 5 units around a picture that began
    // at y 25. Stretch has 0.25 across and 0.5 down, hence 5 and 10.
    const std::vector<DrawCase> padded{
        {SmartObjectFit::cover, {120, 0, 200, 240}, {0, -10, 100, 120}},
        {SmartObjectFit::contain, {0, 0, 440, 240}, {-5, 20, 110, 60}},
        {SmartObjectFit::stretch, {0, 0, 440, 240}, {-5, -10, 110, 120}},
    };
    for (const DrawCase& c : padded) {
        const auto layer = smartLayer("s", {400, 200}, {0, 0, 100, 100}, {}, c.fit);
        // The raster size passed here counts the padding: 400 + 2 * 20 by 200 + 2 * 20.
        const SmartObjectPlacement placed = smartObjectDrawRects(*layer, {440, 240}, pad);
        EXPECT_EQ(placed.src, c.src) << int(c.fit);
        EXPECT_EQ(placed.dst, c.dst) << int(c.fit);
    }
}

TEST(SmartFilterOutsetsTest, PaintBoundsGrowByTheFiltersReach) {
    const auto plain = smartLayer("s", {100, 80}, {10, 10, 100, 80});
    const auto blurred = smartLayer("s", {100, 80}, {10, 10, 100, 80}, gaussians(1, 10));
    // The hook is set apart from any layer, so both layers see it; the unfiltered one gets no
    // rectangle from it and keeps its box.
    setSmartObjectFilterReach(&smartFilterPaintRect);
    EXPECT_EQ(plain->paintBounds(), QRectF(10, 10, 100, 80));
    EXPECT_EQ(blurred->paintBounds(), QRectF(-22, -22, 164, 144));
    // The same layer falls back to its box once the hook is gone, so its bounds follow the current
    // hook. Leaving it set would carry over into later tests of this process.
    setSmartObjectFilterReach(nullptr);
    EXPECT_EQ(blurred->paintBounds(), QRectF(10, 10, 100, 80));
}

}  // namespace
}  // namespace vd
