// The filters against their budget: at the largest values their readers accept, each plans a run
// its budget holds on the largest rasters a bake makes, and stops when its run is cancelled; at
// their defaults, every filter runs on its image itself on layers up to 3840 x 2160, so what it
// draws there is what it drew before it had a budget.
#include "engine/filters/engine/filter_budget.h"
#include "engine/filters/engine/budgeted_filter_run.h"
#include "engine/filters/registry/filter_registry.h"
#include "engine/filters/wire/filter_wire_codec.h"
#include "support/settle_task.h"
#include "every_family.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vd {
namespace {

struct Largest {
    const char* spec;
    Json values;
};

std::ostream& operator<<(std::ostream& out, const Largest& largest) {
    return out << largest.spec << " " << largest.values.dump();
}

const Largest kLargest[] = {
    {"gaussian_blur", {{"radius", 1000}}},
    {"box_blur", {{"radius", 2000}}},
    {"motion_blur", {{"angle", 30}, {"distance", 2000}}},
    {"surface_blur", {{"radius", 100}, {"threshold", 255}}},
    {"high_pass", {{"radius", 250}}},
    {"offset", {{"horizontal", 30000}, {"vertical", -30000}}},
    {"mosaic", {{"cell", 200}}},
    {"crystallize", {{"cell", 300}}},
    {"color_halftone", {{"max_radius", 127}}},
    {"twirl", {{"angle", 999}}},
    {"radial_blur", {{"amount", 100}, {"method", "zoom"}, {"quality", "best"}}},
    {"smart_blur", {{"radius", 100}, {"threshold", 100}, {"quality", "high"}}},
    {"median", {{"radius", 500}}},
    {"maximum", {{"radius", 500}}},
    {"oil_paint", {{"stylization", 10}, {"cleanliness", 10}, {"scale", 10}}},
    {"smart_sharpen", {{"radius", 64}, {"shadow_fade", 100}, {"highlight_fade", 100}}},
};

FilterValues decoded(const FilterSpec& spec, const Json& wire) {
    const WireResult read = valuesFromWire(spec, wire);
    if (const auto* problem = std::get_if<WireError>(&read)) throw std::invalid_argument(problem->message);
    return std::get<WireOk>(read).values;
}

// The input the smart-filter runner hands a filter of a layer of this many pixels at 1 a unit,
// padded by the filter's reach on every side.
FilterInput layerInput(const QImage& image, double margin) {
    FilterInput input;
    input.image = image;
    input.scale = 1;
    input.sourceRect = QRectF(0, 0, image.width(), image.height());
    input.frame = QRectF(margin, margin, image.width() - 2 * margin, image.height() - 2 * margin);
    input.visibleRect = input.frame;
    input.contentOrigin = input.frame.topLeft();
    return input;
}

QImage pattern(int side) {
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x ^ y) % 256));
    return image;
}

class FilterBudgetTest : public ::testing::TestWithParam<Largest> {
  protected:
    static void SetUpTestSuite() { test::bindEveryFamily(); }
};

// A 2048-pixel content grown by its filters' margins to three times its side, and the 4096-pixel
// content a bake draws at most grown the same way.
TEST_P(FilterBudgetTest, AtItsLargestValuesItsRunFitsTheBudgetOnTheLargestRasters) {
    const FilterSpec& spec = *filterSpecById(GetParam().spec);
    const FilterValues values = decoded(spec, GetParam().values);
    for (const int side : {6144, 12288}) {
        SCOPED_TRACE(side);
        const FilterRunPlan plan = planFilterRun(spec, values, QSize(side, side), 1);
        EXPECT_LE(plan.cost, kFilterRunBudget);
        EXPECT_EQ(plan.size, QSize((side + plan.factor - 1) / plan.factor, (side + plan.factor - 1) / plan.factor));
    }
}

// Cancelled once it has begun, the run answers that it was cancelled, not with a picture.
TEST_P(FilterBudgetTest, AtItsLargestValuesItsRunStopsWhenCancelled) {
    const FilterSpec& spec = *filterSpecById(GetParam().spec);
    const FilterValues values = decoded(spec, GetParam().values);
    FilterCancelToken token;
    bool cancelled = false;
    Task<void> waiting = [](Task<BudgetedFilterRun> run, bool& answered) -> Task<void> {
        try {
            static_cast<void>(co_await run);
        } catch (const FilterCancelledSignal&) {
            answered = true;
        }
    }(runFilterWithinBudget(spec, layerInput(pattern(512), 0), values, token.context()), cancelled);
    token.cancel();
    const QDeadlineTimer deadline(60'000);
    while (!cancelled && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(cancelled);
}

INSTANTIATE_TEST_SUITE_P(Largest, FilterBudgetTest, ::testing::ValuesIn(kLargest),
                         [](const ::testing::TestParamInfo<Largest>& info) {
                             return std::string(info.param.spec) + "_" + std::to_string(info.index);
                         });

TEST(FilterBudget, AGaussianPastItsRangeIsRefusedByItsReader) {
    const WireResult read = valuesFromWire(*filterSpecById("gaussian_blur"), Json{{"radius", 1e9}});
    ASSERT_TRUE(std::holds_alternative<WireError>(read));
    EXPECT_EQ(std::get<WireError>(read).message, "radius is 1000000000, outside 0.1..1000");
}

// The picture a layer of this many image pixels at this many a unit hands a filter at its
// defaults: the layer grown by the filter's reach.
QSize defaultImage(const FilterSpec& spec, QSize layer, double pixelsPerUnit) {
    const int reach = int(std::ceil(spec.supportFor(spec.defaults()).value_or(0) * pixelsPerUnit));
    return layer + QSize(2 * reach, 2 * reach);
}

struct PhotoLayer {
    QSize size;  // image pixels
    double pixelsPerUnit;
};

std::ostream& operator<<(std::ostream& out, const PhotoLayer& layer) {
    return out << layer.size.width() << "x" << layer.size.height() << " at " << layer.pixelsPerUnit << " a unit";
}

// At its defaults every filter runs on the picture itself on layers of a photo's size, whatever
// the scale that draws them so many pixels: a smart object's content is drawn at one pixel a unit
// (fewer past 4096), and a layer drawn at twice its size or half of it gives a picture of the same
// pixels with its lengths in pixels doubled or halved. What it draws there is what its
// definition draws, never a coarser copy.
TEST(FilterBudget, AtTheirDefaultsFiltersRunOnThePictureItselfUpTo3840By2160) {
    const QSize layers[] = {{1024, 1024}, {1920, 1080}, {2048, 2048}, {3840, 2160}};
    for (const FilterSpec& spec : filterSpecs())
        for (const QSize& pixels : layers)
            for (const double pixelsPerUnit : {0.5, 1.0, 2.0}) {
                const PhotoLayer layer{pixels, pixelsPerUnit};
                const QSize image = defaultImage(spec, layer.size, layer.pixelsPerUnit);
                const FilterValues values = spec.defaults();
                const double cost =
                    spec.costPerPixel(values, image, layer.pixelsPerUnit) * image.width() * image.height();
                EXPECT_EQ(planFilterRun(spec, values, image, layer.pixelsPerUnit).factor, 1)
                    << spec.id << " on " << layer << ": " << cost / 1e9 << " core-seconds on the picture itself";
            }
}

// The values a user reaches without typing: every filter at its defaults, and each of its
// sliders in turn at the top of the slider's range, the others at their defaults.
std::vector<std::pair<std::string, FilterValues>> sliderTops(const FilterSpec& spec) {
    std::vector<std::pair<std::string, FilterValues>> out;
    for (const FilterParamSpec& param : spec.params)
        if (const auto* slider = param.as<SliderParam>()) {
            const double top = slider->sliderMax.value_or(slider->max);
            out.emplace_back(param.key + " " + std::to_string(int(top)),
                             spec.defaults().withValue(param.key, NumberValue{top}));
        }
    return out;
}

// A camera's photo and a filter at any value its slider offers run on the picture itself: at its
// defaults on 7680 x 4320, and with each slider at its top on 3840 x 2160, drawn at one and at two
// pixels a unit. Each run the budget would reduce is listed with what it would cost.
TEST(FilterBudget, EveryFilterRunsOnThePictureItselfAtItsDefaultsOn8KAndAtItsSlidersTopsOn4K) {
    std::vector<std::string> reduced;
    for (const double pixelsPerUnit : {1.0, 2.0})
        for (const FilterSpec& spec : filterSpecs()) {
            std::vector<std::tuple<std::string, FilterValues, QSize>> runs = {
                {"defaults", spec.defaults(), QSize(7680, 4320)}};
            for (auto& [name, values] : sliderTops(spec)) runs.emplace_back(name, values, QSize(3840, 2160));
            for (const auto& [name, values, image] : runs) {
                if (planFilterRun(spec, values, image, pixelsPerUnit).factor == 1) continue;
                reduced.push_back(spec.id + " " + name + " on " + std::to_string(image.width()) + "x" +
                                  std::to_string(image.height()) + " at " + std::to_string(int(pixelsPerUnit)) +
                                  " a unit: " + std::to_string(int(spec.costPerPixel(values, image, pixelsPerUnit))) +
                                  " ns a pixel");
            }
        }
    std::string list;
    for (const std::string& run : reduced) list += "\n  " + run;
    EXPECT_TRUE(reduced.empty()) << reduced.size() << " runs reduced:" << list;
}

// The same bytes as the filter's own run where the budget holds it, through every kind of run:
// bands, programs, warps and their mixes.
TEST(FilterBudget, UnderTheBudgetARunDrawsWhatTheFilterDraws) {
    test::bindEveryFamily();
    const QImage image = pattern(96);
    for (const Largest& filter : kLargest) {
        const FilterSpec& spec = *filterSpecById(filter.spec);
        SCOPED_TRACE(spec.id);
        const FilterValues values = spec.defaults();
        const FilterInput input = layerInput(image, 16);
        EXPECT_EQ(test::settle(runFilterWithinBudget(spec, input, values, FilterRunContext::never())).image,
                  test::settle(spec.run(input, values, FilterRunContext::never())));
    }
}

}  // namespace
}  // namespace vd
