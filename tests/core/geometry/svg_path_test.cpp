// SVG path data: tokenizing, every command, the stopping rules, fitting and the cache.
#include "core/geometry/svg_path.h"
#include "core/geometry/svg_path_cache.h"

#include "path_text_fixture.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace vd {
namespace {

struct ParseCase {
    const char* text;
    const char* expected;
};

class SvgPathParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SvgPathParseTest, ReadsTheExpectedElements) {
    const QPainterPath path = parseSvgPath(GetParam().text);
    const std::string expected = GetParam().expected;
    // Qt gives even an empty path a move to the origin once its fill rule is set.
    if (expected.empty()) {
        EXPECT_TRUE(path.isEmpty()) << "input: " << GetParam().text;
    } else {
        EXPECT_EQ(test::pathText(path), expected) << "input: " << GetParam().text;
    }
    EXPECT_EQ(path.fillRule(), Qt::OddEvenFill);
}

// Quadratics show as the cubics Qt stores: controls at 2/3 of the way to the control point.
INSTANTIATE_TEST_SUITE_P(
    Commands, SvgPathParseTest,
    ::testing::Values(ParseCase{"", ""}, ParseCase{" ,\t\n\r\f", ""}, ParseCase{"M10 20", "M10,20"},
                      ParseCase{"M0 0 L10", "M0,0"}, ParseCase{"M 0 0 10 10 20 0", "M0,0 L10,10 L20,0"},
                      ParseCase{"m5 5 10 0", "M5,5 L15,5"}, ParseCase{"10 10", "M0,0 L10,10"},
                      ParseCase{"M0,0l10,0 0,10z l5 5", "M0,0 L10,0 L10,10 L0,0 M0,0 L5,5"},
                      ParseCase{"M0 0 H10 V10 h-5 v-5", "M0,0 L10,0 L10,10 L5,10 L5,5"},
                      ParseCase{"M0 0C1 1 2 2 3 3S5 5 6 6", "M0,0 C1,1 2,2 3,3 C4,4 5,5 6,6"},
                      ParseCase{"M1 1c1 1 2 2 3 3s2 2 3 3", "M1,1 C2,2 3,3 4,4 C5,5 6,6 7,7"},
                      ParseCase{"M0 0 10 10 S20 20 30 30", "M0,0 L10,10 C10,10 20,20 30,30"},
                      ParseCase{"M0 0Q1 1 2 0T4 0", "M0,0 C0.667,0.667 1.333,0.667 2,0 C2.667,-0.667 3.333,-0.667 4,0"},
                      ParseCase{"M0 0L2 0T4 0", "M0,0 L2,0 C2,0 2.667,0 4,0"},
                      ParseCase{"M0 0A0 5 0 0 1 10 0", "M0,0 L10,0"}, ParseCase{"M0 0A5 5 0 2 1 10 0", "M0,0"},
                      ParseCase{"X 10 10", ""}, ParseCase{"M1 1e", "M1,1"}, ParseCase{"M1.5.5", "M1.5,0.5"},
                      ParseCase{"M10-5", "M10,-5"}, ParseCase{"M1e3 .5", "M1000,0.5"}, ParseCase{"M5. -.5e1", "M5,-5"},
                      ParseCase{"M0 0 L1e999 0", "M0,0"}, ParseCase{"M1e-999 2", "M0,2"},
                      ParseCase{"M0 0 L10 0 Z 5 5", "M0,0 L10,0 L0,0"}, ParseCase{"M0 0 L10 0 K 5 5", "M0,0 L10,0"},
                      ParseCase{"M0 0 L5 5 C1 1 2 2", "M0,0 L5,5"}, ParseCase{"M0 0 L5 5 L", "M0,0 L5,5"},
                      ParseCase{"M0 0 L5\v5", "M0,0"}, ParseCase{"M0 0 L5 5 #", "M0,0 L5,5"}));

// The arc end points must lie on the circle the radii were scaled to.
// Qt keeps a quadratic as a cubic whose first control lies 2/3 of the way to the
// quadratic's control; the smooth one reflects (1, 1) through (2, 0).
TEST(SvgPathQuad, SmoothQuadraticReflectsTheLastControl) {
    const QPainterPath path = parseSvgPath("M0 0Q1 1 2 0T4 0");
    ASSERT_EQ(path.elementCount(), 7);
    const QPointF start = path.elementAt(3), firstControl = path.elementAt(4);
    const QPointF control = (3 * firstControl - start) / 2;
    EXPECT_NEAR(control.x(), 3, 1e-12);
    EXPECT_NEAR(control.y(), -1, 1e-12);
}

TEST(SvgPathArc, ScalesTooSmallRadiiAndSplitsIntoQuarterTurns) {
    const QPainterPath path = parseSvgPath("M0 0A1 1 0 0 1 10 0");
    ASSERT_EQ(path.elementCount(), 7) << test::pathText(path);  // a move and two cubics
    for (int i : {3, 6}) {
        const QPointF p = path.elementAt(i);
        EXPECT_NEAR(std::hypot(p.x() - 5, p.y()), 5.0, 1e-9);
    }
    EXPECT_NEAR(QPointF(path.elementAt(6)).x(), 10.0, 1e-9);
    // Sweep 1 turns clockwise on screen, through the top.
    EXPECT_NEAR(path.boundingRect().top(), -5.0, 1e-9);
}

// Radii at the ends of the double range must neither poison the path with NaN nor stop
// the reading.
TEST(SvgPathArc, ExtremeRadiiKeepThePathUsable) {
    const QPainterPath tiny = parseSvgPath("M0 0A1e-300 1e-300 0 0 1 10 0");
    EXPECT_NEAR(tiny.boundingRect().top(), -5, 1e-9);  // scaled up to the half circle
    const QPainterPath huge = parseSvgPath("M0 0A1e300 1e300 45 1 1 10 5 L20 20");
    for (int i = 0; i < huge.elementCount(); ++i) {
        EXPECT_TRUE(std::isfinite(huge.elementAt(i).x) && std::isfinite(huge.elementAt(i).y));
    }
    EXPECT_EQ(huge.currentPosition(), QPointF(20, 20));
}

TEST(SvgPathArc, PackedFlagsNeedNoSeparator) {
    const QRectF large = parseSvgPath("M0 0A5 5 0 11 10 0").boundingRect();
    EXPECT_NEAR(large.top(), -5.0, 1e-9);
    const QRectF otherSide = parseSvgPath("M0 0A5 5 0 1 0 10 0").boundingRect();
    EXPECT_NEAR(otherSide.bottom(), 5.0, 1e-9);
}

// An independent SVG parser must agree on the shape of paths with every command kind.
TEST(SvgPathPeer, BoundsAgreeWithSvgelements) {
    const std::vector<std::string> paths = {
        "M10 10 L90 10 L90 90 Z",
        "M0 0 C10 -20 30 40 50 0 S80 -30 100 10",
        "M0 0 Q25 60 50 0 T100 0",
        "M10 50 A40 25 30 1 1 90 50",
        "M10 50 a40 25 -20 0 0 80 0 a10 10 0 1 1 -20 20 z",
        "m20 20 h30 v40 h-30 z m5 5 l10 0 l0 10",
        "M5 80 A20 40 0 0 1 60 60 L70 10 A5 5 0 1 0 80 20",
    };
    nlohmann::json input = paths;
    const std::string script = R"(
import json, sys
from svgelements import Path
for d in json.load(sys.stdin):
    print(json.dumps(list(Path(d).bbox())))
)";
    std::istringstream lines(test::runPython(script, input.dump()));
    for (const std::string& d : paths) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << d;
        const auto box = nlohmann::json::parse(line);
        const QRectF ours = parseSvgPath(d).boundingRect();
        const double tolerance = 0.002 * std::max(ours.width(), ours.height());
        EXPECT_NEAR(ours.left(), box[0].get<double>(), tolerance) << d;
        EXPECT_NEAR(ours.top(), box[1].get<double>(), tolerance) << d;
        EXPECT_NEAR(ours.right(), box[2].get<double>(), tolerance) << d;
        EXPECT_NEAR(ours.bottom(), box[3].get<double>(), tolerance) << d;
    }
}

TEST(SvgFit, ScalesUniformlyAndCentres) {
    const std::optional<QTransform> fit = svgFitTransform({100, 50}, QRectF(0, 0, 200, 200));
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->m11(), 2.0);
    EXPECT_EQ(fit->m22(), 2.0);
    EXPECT_EQ(fit->dx(), 0.0);
    EXPECT_EQ(fit->dy(), 50.0);

    const QPainterPath square = parseSvgPath("M0 0 H100 V50 H0 Z");
    const QPainterPath fitted = fitSvgPath(square, {100, 50}, QRectF(10, 10, 200, 200));
    EXPECT_EQ(fitted.boundingRect(), QRectF(10, 60, 200, 100));
    EXPECT_EQ(fitted.fillRule(), Qt::OddEvenFill);
}

TEST(SvgFit, BoxWithoutAreaLeavesThePathAlone) {
    EXPECT_FALSE(svgFitTransform({0, 10}, QRectF(0, 0, 50, 50)));
    const QPainterPath path = parseSvgPath("M1 2 L3 4");
    EXPECT_EQ(fitSvgPath(path, {0, 10}, QRectF(0, 0, 50, 50)), path);
}

TEST(SvgPathCacheTest, EmptiesItselfWhenTheNextNewTextWouldPassTheLimit) {
    SvgPathCache::clear();
    for (size_t i = 0; i < SvgPathCache::kMaxEntries; ++i) SvgPathCache::parse("M" + std::to_string(i) + " 0");
    EXPECT_EQ(SvgPathCache::size(), SvgPathCache::kMaxEntries);
    SvgPathCache::parse("M0 0");  // seen before: a hit, nothing changes
    EXPECT_EQ(SvgPathCache::size(), SvgPathCache::kMaxEntries);
    EXPECT_EQ(test::pathText(SvgPathCache::parse("M1 2 L3 4")), "M1,2 L3,4");
    EXPECT_EQ(SvgPathCache::size(), 1u);
}

TEST(SvgPathCacheTest, CallersCannotChangeTheCachedPath) {
    SvgPathCache::clear();
    QPainterPath mine = SvgPathCache::parse("M0 0 L10 0");
    mine.lineTo(10, 10);
    EXPECT_EQ(test::pathText(SvgPathCache::parse("M0 0 L10 0")), "M0,0 L10,0");
}

TEST(SvgPathCacheTest, LongTextsAreParsedButNotKept) {
    SvgPathCache::clear();
    std::string text = "M0 0";
    while (text.size() <= SvgPathCache::kMaxCachedTextBytes) text += " L1 1";
    EXPECT_EQ(SvgPathCache::parse(text).elementCount(), 2);
    EXPECT_EQ(SvgPathCache::size(), 0u);
}

}  // namespace
}  // namespace vd
