// The warp spec's positional list form: short and long forms, the baked lattice for styles
// older readers lack, and the lenient and strict parts of reading.
#include "layers/warp/warp_spec.h"
#include "core/json/layer_read_error.h"
#include "layers/warp/warp_patch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TEST(WarpSpecList, ShortFormsCarryPointsAndSplitsOnlyWhenPresent) {
    const WarpSpec arc = WarpSpec{}.copyWith(WarpStyle::arc, 0.5);
    EXPECT_EQ(arc.toList().dump(), R"(["arc",0.5,0.0,0.0,false])");
    // The parsed list holds integers where toList writes floating-point zeros; the two compare
    // equal because JSON numbers are compared by value.
    EXPECT_EQ(arc.toList(), Json::parse(R"(["arc",0.5,0,0,false])"));
    EXPECT_EQ(WarpSpec::fromList(Json::parse(arc.toList().dump())), arc);

    std::vector<QPointF> points = identityControlPoints();
    // Moving one inner point makes the lattice differ from the identity, so a reader that lost the
    // points would fail the round trip.
    points[5] = QPointF(0.4, 0.2);
    const WarpSpec custom =
        WarpSpec{}.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, WarpLattice::tryBuild(points));
    const Json customList = custom.toList();
    ASSERT_EQ(customList.size(), 6u);
    // Sixteen points, each flattened to x and y.
    EXPECT_EQ(customList[5].size(), 32u);
    EXPECT_EQ(WarpSpec::fromList(Json::parse(customList.dump())), custom);

    const std::vector<double> uKnots{0, 0.5, 1}, vKnots{0, 1};
    std::vector<QPointF> split = identityLatticePoints(uKnots, vKnots);
    // Two cells by one need (3 * 2 + 1) * (3 * 1 + 1) = 28 points.
    ASSERT_EQ(split.size(), 28u);
    split[3] += QPointF(0.1, 0.1);
    const WarpSpec splitSpec =
        custom.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, WarpLattice::tryBuild(split, {0.5}));
    const Json splitList = splitSpec.toList();
    // One split is enough to add both split lists, u before v, so the empty v list is written as
    // well and positions stay fixed.
    ASSERT_EQ(splitList.size(), 8u);
    EXPECT_EQ(splitList[6].dump(), "[0.5]");
    EXPECT_EQ(splitList[7].dump(), "[]");
    EXPECT_EQ(WarpSpec::fromList(Json::parse(splitList.dump())), splitSpec);
}

TEST(WarpSpecList, ShapeStylesWriteABakedLatticeThatReadersHonouringTheFlagIgnore) {
    const WarpSpec banner = WarpSpec{}.copyWith(WarpStyle::banner, 0.3, std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt, 0.2);
    const Json list = banner.toList();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[5].size(), 32u);
    EXPECT_EQ(list[6], Json::array());
    EXPECT_EQ(list[7], Json::array());
    // The options name curve but not balance, which was left at its default. The flag tells the
    // reader to drop entry 5, so the spec read back has no lattice and equals the one written.
    EXPECT_EQ(list[8].dump(), R"({"curve":0.2,"presetOverLattice":true})");
    const WarpSpec read = WarpSpec::fromList(Json::parse(list.dump()));
    EXPECT_FALSE(read.lattice);
    EXPECT_EQ(read, banner);
    // A reader that ignores the flag finds a lattice in entry 5.
    EXPECT_TRUE(WarpLattice::tryBuild([&] {
        std::vector<QPointF> points;
        // Entry 5 is flat, so each step of two takes one point; sixteen points without splits must
        // make a valid lattice.
        for (size_t i = 0; i < list[5].size(); i += 2) points.emplace_back(list[5][i], list[5][i + 1]);
        return points;
    }()));
    // Long form without a lattice: null in entry 5.
    const WarpSpec tilted = WarpSpec{}.copyWith(WarpStyle::arc, 0.0, std::nullopt, std::nullopt, std::nullopt, 0.3);
    EXPECT_EQ(tilted.toList().dump(), R"(["arc",0.0,0.0,0.0,false,null,[],[],{"balance":0.3}])");
}

TEST(WarpSpecList, ReadingIsLenientOnLatticesAndStrictOnTheHead) {
    EXPECT_EQ(WarpSpec::fromList(Json::array()), WarpSpec{});
    // An unknown style name and null entries both fall back to the defaults, unlike the wrongly
    // typed values below, which throw.
    EXPECT_EQ(WarpSpec::fromList(Json::parse(R"(["spiral",null,null,null,null])")), WarpSpec{});
    // Invalid splits fall back to a plain 4 x 4 lattice when there are 16 points.
    Json flat = Json::array();
    for (const QPointF& p : identityControlPoints()) flat.push_back(p.x()), flat.push_back(p.y());
    const WarpSpec fallback =
        WarpSpec::fromList(Json::array({"arc", 0, 0, 0, false, flat, {0.5, 0.51}, Json::array()}));
    // The splits 0.5 and 0.51 are too close together, so they are dropped and the 16 points are
    // kept.
    ASSERT_TRUE(fallback.lattice);
    EXPECT_FALSE(fallback.lattice->hasSplits());
    // One coordinate that is not a number discards the whole lattice, without an exception.
    flat[3] = "x";
    EXPECT_FALSE(WarpSpec::fromList(Json::array({"arc", 0, 0, 0, false, flat})).lattice);

    // In turn: a number as style, text as bend, 1 where a boolean is needed, and text as an
    // option. The options object is thus as strict as the head.
    const char* typeErrors[] = {R"([3])", R"(["arc","1"])", R"(["arc",0,0,0,1])",
                                R"(["banner",0,0,0,false,null,[],[],{"curve":"x"}])"};
    for (const char* text : typeErrors) EXPECT_THROW(WarpSpec::fromList(Json::parse(text)), LayerTypeError) << text;
}

TEST(WarpSpecValue, IdentityEqualityAndText) {
    // At bend 0 neither the vertical flag nor the balance moves anything, whereas h in the next
    // check does so without any bend.
    EXPECT_TRUE(WarpSpec{}.copyWith(WarpStyle::banner, 0.0, std::nullopt, std::nullopt, true, 1.0).isIdentity());
    EXPECT_FALSE(WarpSpec{}.copyWith(WarpStyle::arc, 0.0, 0.1).isIdentity());
    EXPECT_EQ(WarpSpec{}.copyWith(WarpStyle::arc, -0.0), WarpSpec{}.copyWith(WarpStyle::arc, 0.0));
    // Specs that compare equal must hash alike, yet -0.0 and 0.0 differ in their bits, so hashing
    // the raw bits would break this.
    EXPECT_EQ(WarpSpec{}.copyWith(WarpStyle::arc, -0.0).hash(), WarpSpec{}.copyWith(WarpStyle::arc, 0.0).hash());
    // NaN is unequal to itself, so a spec holding it could not even equal its own copy.
    EXPECT_THROW(WarpSpec{}.copyWith(std::nullopt, NAN), std::invalid_argument);
    EXPECT_EQ(WarpSpec{}.copyWith(WarpStyle::arc, 0.5).toString(),
              "WarpSpec(arc, bend: 0.5, h: 0.0, v: 0.0, vertical: false)");
    EXPECT_EQ(WarpLattice::tryBuild(identityControlPoints())->toString(), "WarpLattice(1x1, 16pts)");
    EXPECT_EQ(warpStyleText(WarpStyle::arcLower), "WarpStyle.arcLower");
}

}  // namespace
}  // namespace vd
