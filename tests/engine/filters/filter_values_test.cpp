/*
 * Checks the value types a filter is configured with: angle folding, equality and hashing of
 * single values and of keyed collections, the text of kind errors, a spec's defaults and
 * visibility, and the step from source units to image pixels. Each test builds its own objects, so
 * nothing is shared and the tests may run in any order. Collections rest on their members here:
 * FilterValues can compare and hash consistently only when the values inside it do.
 */
#include "engine/filters/model/filter_values.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_spec.h"
#include "engine/filters/model/fold_angle90.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vd {
namespace {

TEST(FoldAngle90, FoldsOntoTheHalfTurn) {
    // Results lie in -90..90 and 180 degrees count as no change, so 100 gives 100 - 180 = -80.
    // Both ends are kept as given, and -270 lands on 90, although adding 180 once would already
    // reach -90.
    const struct {
        double in;
        double out;
    } cases[] = {{90, 90},   {-90, -90}, {100, -80}, {-100, 80}, {180, 0},  {270, 90},
                 {-270, 90}, {360, 0},   {120, -60}, {135, -45}, {-360, 0}, {45.5, 45.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(foldAngle90(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(foldAngle90(std::numeric_limits<double>::quiet_NaN())));
}

TEST(FilterValue, ColorKeepsItsChannelsAndIsAlwaysOpaque) {
    const ColorValue color(0x12345678u);
    EXPECT_EQ(color.argb(), 0xFF345678u);
    EXPECT_EQ(color.hex(), "#345678");
    EXPECT_EQ(ColorValue(0xFF00A0FFu).hex(), "#00A0FF");
    EXPECT_EQ(ColorValue(0x00345678u), color);
    EXPECT_EQ(FilterValue(color).index(), FilterValue(ColorValue(0xAA345678u)).index());
}

TEST(FilterValue, NumbersCompareByValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(NumberValue{nan} == NumberValue{nan});
    EXPECT_EQ(NumberValue{-0.0}, NumberValue{0.0});
    // The two zeros differ in their bits but compare equal, so the hash has to treat them as one,
    // or equal values would hash apart.
    EXPECT_EQ(NumberValue{-0.0}.hash(), NumberValue{0.0}.hash());
    EXPECT_EQ(PointValue({-0.0, 1}).hash(), PointValue({0.0, 1}).hash());
    // Kinds never equal each other, even over the same content.
    EXPECT_FALSE(FilterValue(NumberValue{1}) == FilterValue(FlagValue{true}));
}

TEST(FilterValues, WithValueKeepsPlacesAndEqualityIgnoresOrder) {
    const FilterValues values({{"a", NumberValue{1}}, {"b", ChoiceValue{"x"}}});
    const FilterValues replaced = values.withValue("a", NumberValue{2});
    ASSERT_EQ(replaced.entries().front().first, "a");
    EXPECT_EQ(replaced.number("a"), 2);
    EXPECT_EQ(values.number("a"), 1);  // the original is unchanged

    const FilterValues appended = values.withValue("c", FlagValue{true});
    EXPECT_EQ(appended.entries().back().first, "c");
    const FilterValues otherOrder({{"c", FlagValue{true}}, {"b", ChoiceValue{"x"}}, {"a", NumberValue{1}}});
    EXPECT_EQ(appended, otherOrder);
    // Equality ignores the order of entries, so the hash must not depend on it either.
    EXPECT_EQ(appended.hash(), otherOrder.hash());
    EXPECT_NE(appended, values);
    EXPECT_NE(appended, otherOrder.withValue("c", FlagValue{false}));
}

TEST(FilterValues, ReadingAnotherKindNamesBothKinds) {
    const FilterValues values({{"mode", ChoiceValue{"basic"}}});
    try {
        values.number("mode");
        FAIL() << "no state error";
    } catch (const FilterValueStateError& error) {
        EXPECT_STREQ(error.what(), "filter value \"mode\" is ChoiceValue, not NumberValue");
        EXPECT_EQ(error.toString(), "Bad state: filter value \"mode\" is ChoiceValue, not NumberValue");
    }
    try {
        values.blurPins("radius");
        FAIL() << "no state error";
    } catch (const FilterValueStateError& error) {
        // A key that is absent is reported as kind Null, through the same error as a key of the
        // wrong kind.
        EXPECT_STREQ(error.what(), "filter value \"radius\" is Null, not BlurPinsValue");
    }
    EXPECT_EQ(values.choice("mode"), "basic");
}

TEST(FilterSpec, DefaultsAndVisibleParams) {
    FilterSpec spec;
    spec.id = "test";
    EXPECT_TRUE(spec.visibleParams(spec.defaults()).empty());
    EXPECT_TRUE(spec.defaults().empty());

    spec.params = {
        FilterParamSpec{"mode", "Mode", {}, {}, {}, {}, ChoiceParam{{{"a", "A"}, {"b", "B"}}, "a"}},
        FilterParamSpec{"only_b", "Only B", whenChoice("mode", "b"), {}, {}, {}, ToggleParam{true}},
        FilterParamSpec{"tint", "Tint", {}, {}, {}, {}, ColorParam{0x00FFFFFFu, std::nullopt}},
        // A predicate that gives no answer counts as visible.
        FilterParamSpec{"unsure",
                        "Unsure",
                        [](const FilterValues&) { return std::optional<bool>(); },
                        {},
                        {},
                        {},
                        ToggleParam{false}},
    };
    const FilterValues defaults = spec.defaults();
    // The hidden only_b is counted too: the defaults cover all four parameters, visible or not.
    ASSERT_EQ(defaults.size(), 4u);
    EXPECT_TRUE(defaults.flag("only_b"));
    EXPECT_EQ(defaults.color("tint"), 0xFFFFFFFFu);
    std::vector<std::string> visible;
    for (const FilterParamSpec* param : spec.visibleParams(defaults)) visible.push_back(param->key);
    // mode defaults to a, so the condition on only_b fails; the others keep their declared order.
    EXPECT_EQ(visible, (std::vector<std::string>{"mode", "tint", "unsure"}));
}

TEST(FilterInput, MapsSourceUnitsToImagePixels) {
    FilterInput input;
    input.scale = 2;
    input.sourceRect = QRectF(-10, -5, 90, 95);
    input.visibleRect = QRectF(0, 0, 40, 20);
    input.frame = QRectF(0, 0, 40, 20);
    // The content starts 10 and 5 units inside sourceRect, which at scale 2 is pixel (20, 10).
    EXPECT_EQ(input.contentOriginInImage(), QPointF(20, 10));
    EXPECT_EQ(input.visibleFractionToImage({0, 0}), QPointF(20, 10));
    // The visible 40 x 20 units become 80 x 40 pixels, so the far corner is (20 + 80, 10 + 40).
    EXPECT_EQ(input.visibleFractionToImage({1, 1}), QPointF(100, 50));
    EXPECT_EQ(input.visibleFractionToImage({0.5, 0.5}), QPointF(60, 30));
    EXPECT_EQ(input.imageFrame(), QRectF(20, 10, 80, 40));
    input.contentOrigin = QPointF(3, 4);
    // A given origin is already in image pixels: it wins over the derived one and is not scaled.
    EXPECT_EQ(input.contentOriginInImage(), QPointF(3, 4));
}

}  // namespace
}  // namespace vd
