// The vector path value: its JSON form (checked against Python's json too), its UI path,
// exact bounds and equality.
#include "core/geometry/vector_path.h"

#include "path_text_fixture.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

using json = Json;

TEST(PathAnchorJson, WritesHandlesAndMirrorOnlyWhenTheyMatter) {
    EXPECT_EQ((PathAnchor{{1, 2}}.toJson()), json({{"x", 1.0}, {"y", 2.0}}));
    EXPECT_EQ((PathAnchor{{1, 2}, std::nullopt, std::nullopt, false}.toJson()),
              json({{"x", 1.0}, {"y", 2.0}, {"mirror", false}}));
    EXPECT_EQ((PathAnchor{{1, 2}, QPointF(0, 1), QPointF(3, 4)}.toJson()),
              json({{"x", 1.0}, {"y", 2.0}, {"inX", 0.0}, {"inY", 1.0}, {"outX", 3.0}, {"outY", 4.0}}));
}

TEST(PathAnchorJson, WritesMembersInTheFormatsOrderWithWholeNumbersAsDoubles) {
    const PathAnchor anchor{{1, 2}, QPointF(3, 4), QPointF(5, 6), false};
    EXPECT_EQ(anchor.toJson().dump(), R"({"x":1.0,"y":2.0,"inX":3.0,"inY":4.0,"outX":5.0,"outY":6.0,"mirror":false})");
    // Python's reader keeps the order and the double form too.
    EXPECT_EQ(
        test::runPython("import json,sys; d=json.load(sys.stdin); print(list(d), d['x'])", anchor.toJson().dump()),
        "['x', 'y', 'inX', 'inY', 'outX', 'outY', 'mirror'] 1.0\n");
    EXPECT_EQ((PathAnchor{{-0.0, 0.1}}.toJson().dump()), R"({"x":0.0,"y":0.1})");
}

TEST(PathAnchorValue, NegativeZeroEqualsZeroAndHashesAlikeAndNonFiniteNeverEnters) {
    const PathAnchor zero{{0, 0}};
    const PathAnchor negative{{-0.0, -0.0}};
    EXPECT_EQ(zero, negative);
    EXPECT_EQ(zero.hash(), negative.hash());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(zero.copyWith(QPointF(nan, 0)), std::invalid_argument);
    EXPECT_THROW(zero.copyWith(std::nullopt, QPointF(0, std::numeric_limits<double>::infinity())),
                 std::invalid_argument);
    EXPECT_FALSE(zero.copyWith(std::nullopt, QPointF(1, 1), std::nullopt, std::nullopt, true).inHandle);
    // Plain members: anchors assign and sort.
    std::vector<PathAnchor> anchors{PathAnchor{{2, 0}}, PathAnchor{{1, 0}}};
    std::sort(anchors.begin(), anchors.end(),
              [](const PathAnchor& a, const PathAnchor& b) { return a.point.x() < b.point.x(); });
    EXPECT_EQ(anchors.front().point.x(), 1);
}

TEST(PathAnchorJson, PythonSeesExactlyTheKeysXAndY) {
    const std::string keys = test::runPython("import json,sys; print(sorted(json.load(sys.stdin).keys()))",
                                             PathAnchor{{1, 2}}.toJson().dump());
    EXPECT_EQ(keys, "['x', 'y']\n");
}

TEST(VectorPathJson, ReadingWhatWasWrittenGivesAnEqualValue) {
    const VectorPath path{{PathAnchor{{0, 0}, std::nullopt, QPointF(0, 10)},
                           PathAnchor{{10.5, -3}, QPointF(10, 10), std::nullopt, false}, PathAnchor{{5, 5}}},
                          true};
    EXPECT_EQ(VectorPath::fromJson(path.toJson()), path);
    EXPECT_EQ(VectorPath::fromJson(json::parse(path.toJson().dump())), path);
}

TEST(VectorPathJson, LenientWhereTheFormAllowsIt) {
    const PathAnchor halfHandle =
        PathAnchor::fromJson({{"x", 1}, {"y", 2}, {"inX", 5}, {"outX", 1}, {"outY", nullptr}});
    EXPECT_FALSE(halfHandle.inHandle);
    EXPECT_FALSE(halfHandle.outHandle);
    EXPECT_EQ(halfHandle.point, QPointF(1, 2));
    EXPECT_TRUE(PathAnchor::fromJson({{"x", 1}, {"y", 2}, {"mirror", "no"}}).mirror);
    EXPECT_FALSE(PathAnchor::fromJson({{"x", 1}, {"y", 2}, {"mirror", false}}).mirror);

    const VectorPath empty = VectorPath::fromJson(json::object());
    EXPECT_TRUE(empty.anchors.empty());
    EXPECT_FALSE(empty.closed);
    EXPECT_TRUE(VectorPath::fromJson({{"anchors", nullptr}, {"closed", nullptr}}).anchors.empty());
}

TEST(VectorPathJson, MoreAnchorsThanTheCapFailTheRead) {
    json anchors = json::array();
    for (size_t i = 0; i < VectorPath::kMaxAnchors; ++i) anchors.push_back({{"x", i}, {"y", 0}});
    EXPECT_EQ(VectorPath::fromJson({{"anchors", anchors}}).anchors.size(), VectorPath::kMaxAnchors);
    anchors.push_back({{"x", 0}, {"y", 0}});
    try {
        VectorPath::fromJson({{"anchors", anchors}});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "VectorPath: a path of 100001 anchors is more than the 100000 read");
    }
}

TEST(VectorPathJson, WrongKindsFailTheRead) {
    const json bad[] = {
        json::array(),
        {{"anchors", "none"}},
        {{"anchors", {1, 2}}},
        {{"anchors", {json::object()}}},
        {{"anchors", {{{"x", "1"}, {"y", 2}}}}},
        {{"anchors", {{{"x", 1}, {"y", 2}, {"inX", "a"}, {"inY", 1}}}}},
        {{"closed", 1}},
    };
    for (const json& value : bad) EXPECT_THROW(VectorPath::fromJson(value), std::invalid_argument) << value.dump();
}

TEST(VectorPathUiPath, EverySegmentIsACubicAndShortPathsStayOpen) {
    const VectorPath line{{PathAnchor{{0, 0}}, PathAnchor{{10, 0}}}};
    EXPECT_EQ(test::pathText(line.toUiPath()), "M0,0 C0,0 10,0 10,0");
    EXPECT_EQ(line.toUiPath().fillRule(), Qt::WindingFill);

    const VectorPath closedPair{{PathAnchor{{0, 0}}, PathAnchor{{10, 0}}}, true};
    EXPECT_EQ(test::pathText(closedPair.toUiPath()), "M0,0 C0,0 10,0 10,0");

    const VectorPath triangle{
        {PathAnchor{{0, 0}, std::nullopt, QPointF(5, -5)}, PathAnchor{{10, 0}}, PathAnchor{{5, 8}}}, true};
    EXPECT_EQ(test::pathText(triangle.toUiPath()), "M0,0 C5,-5 10,0 10,0 C10,0 5,8 5,8 C5,8 0,0 0,0");
    EXPECT_TRUE(VectorPath{}.toUiPath().isEmpty());
}

TEST(VectorPathBounds, CoverTheCurveButNotHandlesOffIt) {
    struct Case {
        VectorPath path;
        QRectF expected;
    };
    const Case cases[] = {
        {VectorPath{}, QRectF(0, 0, 0, 0)},
        {VectorPath{{PathAnchor{{5, 5}}}}, QRectF(5, 5, 0, 0)},
        {VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{10, 0}}}}, QRectF(0, 0, 10, 0)},
        {VectorPath{{PathAnchor{{0, 0}, std::nullopt, QPointF(0, 10)}, PathAnchor{{10, 0}, QPointF(10, 10)}}},
         QRectF(0, 0, 10, 7.5)},
        // The closing segment counts only with three anchors or more.
        {VectorPath{{PathAnchor{{0, 0}}, PathAnchor{{10, 0}, std::nullopt, QPointF(10, 10)}}, true},
         QRectF(0, 0, 10, 0)},
    };
    for (const Case& c : cases) {
        const QRectF bounds = c.path.tightBounds();
        EXPECT_NEAR(bounds.left(), c.expected.left(), 1e-12) << c.path.toJson().dump();
        EXPECT_NEAR(bounds.top(), c.expected.top(), 1e-12) << c.path.toJson().dump();
        EXPECT_NEAR(bounds.right(), c.expected.right(), 1e-12) << c.path.toJson().dump();
        EXPECT_NEAR(bounds.bottom(), c.expected.bottom(), 1e-12) << c.path.toJson().dump();
    }
    // The closing curve bulges below y = 5 towards its handle.
    const VectorPath bulge{{PathAnchor{{0, 0}}, PathAnchor{{10, 0}}, PathAnchor{{10, 5}, std::nullopt, QPointF(0, 20)}},
                           true};
    EXPECT_GT(bulge.tightBounds().bottom(), 5.0);
    EXPECT_LT(bulge.tightBounds().bottom(), 20.0);
}

TEST(VectorPathEquality, ComparesByValueExactly) {
    const PathAnchor a{{1, 2}, QPointF(0, 0)};
    EXPECT_EQ(a, (PathAnchor{{1, 2}, QPointF(0, 0)}));
    EXPECT_EQ(a.hash(), (PathAnchor{{1, 2}, QPointF(0, 0)}).hash());
    EXPECT_NE(a, (PathAnchor{{1, 2}}));
    EXPECT_NE(a, (PathAnchor{{1, 2 + 1e-12}, QPointF(0, 0)}));
    EXPECT_NE(a, a.copyWith(std::nullopt, std::nullopt, std::nullopt, false));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE((PathAnchor{{nan, 0}}), (PathAnchor{{nan, 0}}));
    EXPECT_NE((VectorPath{{a}}), (VectorPath{{a}, true}));
    EXPECT_NE((VectorPath{{a}}), (VectorPath{{a, a}}));
}

TEST(PathAnchorCopy, ReplacesOrClearsHandles) {
    const PathAnchor a{{1, 2}, QPointF(0, 0), QPointF(3, 3)};
    const PathAnchor moved = a.copyWith(QPointF(5, 5));
    EXPECT_EQ(moved.point, QPointF(5, 5));
    EXPECT_EQ(moved.inHandle, a.inHandle);
    const PathAnchor cleared = a.copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    EXPECT_FALSE(cleared.inHandle);
    EXPECT_TRUE(cleared.outHandle);
}

}  // namespace
}  // namespace vd
