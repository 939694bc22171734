// The smart-filter runner: growth by each filter's margin, the cap on the total margin, how a
// failing entry is recorded while the rest of the stack applies, and how one that ran coarser is.
#include "engine/smart_object/smart_filter_runner.h"

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/other/other_filter_runs.h"
#include "smart_object_test_support.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::filterEntry;
using test::gaussian;
using test::settle;
using test::solid;

class SmartFilterRunnerTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bindBlurFilterRuns();
        bindOtherFilterRuns();
    }

    static SmartFilterRunResult run(std::vector<SmartFilterEntry> entries, QSize raster = {200, 160},
                                    QSizeF source = {100, 80}) {
        return settle(
            runSmartFilters(SmartRaster{solid(raster, Qt::red)}, source, "smart-filter:t", std::move(entries)));
    }
};

TEST_F(SmartFilterRunnerTest, AnEmptyOrDisabledStackGivesADistinctCopy) {
    SmartFilterEntry off = gaussian("off", 10);
    off.enabled = false;
    const SmartRaster content{solid({20, 10}, Qt::red), {1, 2, 3, 4}};
    for (const auto& entries : {std::vector<SmartFilterEntry>{}, std::vector<SmartFilterEntry>{off}}) {
        const SmartFilterRunResult result = settle(runSmartFilters(content, {20, 10}, "s", entries));
        ASSERT_TRUE(result.image.image);
        EXPECT_NE(result.image.image.get(), content.image.get());
        EXPECT_NE(result.image.image->constBits(), content.image->constBits());
        EXPECT_EQ(*result.image.image, *content.image);
        EXPECT_EQ(result.image.padding, content.padding);
        EXPECT_TRUE(result.failures.empty());
    }
}

TEST_F(SmartFilterRunnerTest, EachFilterGrowsThePictureByItsMarginInRasterPixels) {
    // Content 200 x 160 for a 100 x 80 object: two pixels a unit, the blur's 32 units are 64 pixels.
    const SmartFilterRunResult result =
        run({gaussian("g", 10), filterEntry("o", "offset", Json{{"horizontal", 5}, {"vertical", 5}})});
    EXPECT_TRUE(result.failures.empty()) << result.failures.front().second;
    EXPECT_EQ(result.image.size(), QSize(328, 288));
    EXPECT_EQ(result.image.padding, (SmartFilterInsets{64, 64, 64, 64}));
}

TEST_F(SmartFilterRunnerTest, ThirtyHugeBlursStayWithinTheCap) {
    // What is measured is the margin, not the blur: a stand-in run keeps the test quick.
    std::vector<QSize> read;
    FilterRunBindings::bind(
        "gaussian_blur",
        [&read](const FilterInput& input, const FilterValues&, const FilterRunContext&) -> Task<QImage> {
            read.push_back(input.image.size());
            co_return input.image.copy();
        });
    std::vector<SmartFilterEntry> entries;
    for (int i = 0; i < 30; ++i) entries.push_back(gaussian("g" + std::to_string(i), 1000));
    const SmartFilterRunResult result = run(std::move(entries), {20, 16}, {20, 16});
    EXPECT_EQ(result.image.padding, (SmartFilterInsets{20, 20, 20, 20}));
    EXPECT_EQ(result.image.size(), QSize(60, 56));
    bindBlurFilterRuns();
    ASSERT_EQ(read.size(), 30u);
    EXPECT_EQ(read.back(), QSize(60, 56));
}

// A filter whose values cost more than a run may take runs on a coarser picture, and the result
// says which entry did: a 1900-pixel object grown to 2364 by the Blur Gallery's margins, at
// 3213 ns a pixel with a pin's blur of 230 and its bokeh at the top in high quality, is 18
// core-seconds. A stand-in run keeps the test quick.
TEST_F(SmartFilterRunnerTest, AnEntryThatRanCoarserIsRecorded) {
    std::vector<QSize> read;
    FilterRunBindings::bind(
        "blur_gallery", [&read](const FilterInput& input, const FilterValues&, const FilterRunContext&) -> Task<QImage> {
            read.push_back(input.image.size());
            co_return input.image.copy();
        });
    const SmartFilterEntry gallery =
        filterEntry("s", "blur_gallery",
                    Json{{"bokeh", 100}, {"high_quality", true}, {"pins", Json::array({{{"kind", "iris"}, {"blur", 230}}})}});
    const SmartFilterRunResult result =
        run({gallery, filterEntry("o", "offset", Json{{"horizontal", 5}})}, {1900, 1900}, {1900, 1900});
    bindBlurGalleryRun();
    ASSERT_EQ(read, std::vector<QSize>{QSize(1182, 1182)});
    ASSERT_EQ(result.reductions.size(), 1u);
    EXPECT_EQ(result.reductions[0].first, "s");
    EXPECT_EQ(result.reductions[0].second, (FilterReduction{"blur_gallery", "Blur Gallery", 2, QSize(2364, 2364)}));
    EXPECT_EQ(result.image.size(), QSize(2364, 2364));
}

TEST_F(SmartFilterRunnerTest, ASourceWithoutWidthRunsAtScaleOne) {
    const SmartFilterRunResult result = run({gaussian("g", 1)}, {10, 10}, {0, 10});
    // Five units at one pixel a unit, the margin limited to the longer side (10).
    EXPECT_EQ(result.image.padding, (SmartFilterInsets{5, 5, 5, 5}));
    EXPECT_EQ(result.image.size(), QSize(20, 20));
}

TEST_F(SmartFilterRunnerTest, FailingEntriesAreRecordedAndTheRestApplies) {
    FilterRunBindings::bind("find_edges",
                            [](const FilterInput&, const FilterValues&, const FilterRunContext&) -> Task<QImage> {
                                throw FilterRefusal("This filter could not start - try again");
                                co_return QImage();
                            });
    SmartFilterEntry unreadable;
    unreadable.id = "u";
    unreadable.raw = Json{{"kind", "later"}};
    const SmartFilterRunResult result =
        run({filterEntry("zz", "zz"), filterEntry("f", "find_edges"), unreadable, gaussian("g", 10)});
    FilterRunBindings::unbind("find_edges");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"zz", "Bad state: unknown filter zz"},
        {"f", "This filter could not start - try again"},
        {"u", "Bad state: an entry this build cannot read"}};
    EXPECT_EQ(result.failures, expected);
    EXPECT_EQ(result.failedIds(), (std::set<std::string>{"zz", "f", "u"}));
    EXPECT_EQ(result.image.padding, (SmartFilterInsets{64, 64, 64, 64}));
}

// A grey ramp from 100 to 150 across 16 columns.
std::shared_ptr<const QImage> dullRamp() {
    QImage image(16, 4, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) {
            const int v = 100 + x * 50 / 15;
            image.setPixel(x, y, qRgba(v, v, v, 255));
        }
    return std::make_shared<const QImage>(std::move(image));
}

TEST_F(SmartFilterRunnerTest, AutoToneAndAdjustmentEntriesGradeAndKeepThePadding) {
    SmartFilterEntry tone;
    tone.kind = SmartFilterKind::autoTone;
    tone.id = "tone";
    tone.mode = AutoToneMode::contrast;
    SmartFilterEntry brighter;
    brighter.kind = SmartFilterKind::adjust;
    brighter.id = "adjust";
    brighter.adjustments.brightness = 0.5;
    const SmartRaster content{dullRamp(), {2, 0, 2, 0}};
    const SmartFilterRunResult toned = settle(runSmartFilters(content, {12, 4}, "smart-filter:t", {tone}));
    EXPECT_TRUE(toned.failures.empty());
    EXPECT_EQ(toned.image.padding, content.padding);
    EXPECT_LT(qRed(toned.image.image->pixel(0, 0)), 40) << "the darkest column is stretched down";
    EXPECT_GT(qRed(toned.image.image->pixel(15, 0)), 215) << "the lightest column is stretched up";
    const SmartFilterRunResult adjusted = settle(runSmartFilters(content, {12, 4}, "smart-filter:t", {brighter}));
    EXPECT_TRUE(adjusted.failures.empty()) << adjusted.failures.front().second;
    EXPECT_EQ(adjusted.image.padding, content.padding);
    EXPECT_GT(qRed(adjusted.image.image->pixel(0, 0)), qRed(content.image->pixel(0, 0)) + 20);
}

}  // namespace
}  // namespace vd
