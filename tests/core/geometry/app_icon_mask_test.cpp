// App-icon tile outlines: the squircle's construction, the SVG text of every kind (read
// back by our reader and by svgelements) and the degenerate sizes.
#include "core/geometry/app_icon_mask.h"
#include "core/geometry/squircle_outline.h"
#include "core/geometry/svg_path.h"

#include "path_text_fixture.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <sstream>

namespace vd {
namespace {

constexpr AppIconMaskKind kKinds[] = {AppIconMaskKind::squircle, AppIconMaskKind::circle, AppIconMaskKind::roundedRect,
                                      AppIconMaskKind::teardrop, AppIconMaskKind::fullBleed};

QPointF element(const QPainterPath& path, int i) {
    return path.elementAt(i);
}

// Move and line targets and curve ends: the points the outline passes through.
std::vector<QPointF> onCurvePoints(const QPainterPath& path) {
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isCurveTo()) i += 2;
        points.push_back(path.elementAt(i));
    }
    return points;
}

void expectNear(QPointF actual, QPointF expected, double tolerance) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

QImage coverage(const QPainterPath& path, int size) {
    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, Qt::white);
    return image;
}

int differingPixels(const QImage& a, const QImage& b, int threshold) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > threshold) ++count;
        }
    }
    return count;
}

TEST(AppIconMaskSvg, WritesTheTemplatesExactly) {
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::circle, 1024, 0),
              "M0.00 512.00 A512.00 512.00 0 1 0 1024.00 512.00 A512.00 512.00 0 1 0 0.00 512.00 Z");
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::fullBleed, 1024, 5.12), "M5.12 5.12 H1018.88 V1018.88 H5.12 Z");
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::roundedRect, 100, 2.5),
              "M22.50 2.50 H77.50 A20.00 20.00 0 0 1 97.50 22.50 V77.50 A20.00 20.00 0 0 1 77.50 97.50 "
              "H22.50 A20.00 20.00 0 0 1 2.50 77.50 V22.50 A20.00 20.00 0 0 1 22.50 2.50 Z");
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::teardrop, 100, 0),
              "M50.00 0.00 H50.00 A50.00 50.00 0 0 1 100.00 50.00 V100.00 H50.00 A50.00 50.00 0 0 1 0.00 50.00 "
              "V50.00 A50.00 50.00 0 0 1 50.00 0.00 Z");
}

TEST(AppIconMaskSvg, DegenerateInsets) {
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::squircle, 1024, 512), "M0 0 Z");
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::squircle, 1024, 700), "M0 0 Z");
    const std::string rounded = appIconMaskSvgPathD(AppIconMaskKind::roundedRect, 100, 30);
    EXPECT_NE(rounded.find("A0.00 0.00 0 0 1"), std::string::npos) << rounded;
    // Insets past the middle keep a zero radius.
    const std::string teardrop = appIconMaskSvgPathD(AppIconMaskKind::teardrop, 100, 60);
    EXPECT_NE(teardrop.find("M60.00 60.00 H40.00 A0.00 0.00"), std::string::npos) << teardrop;
    // Negative numbers carry an ASCII minus, which the reader needs.
    EXPECT_EQ(appIconMaskSvgPathD(AppIconMaskKind::fullBleed, 100, -1.5), "M-1.50 -1.50 H101.50 V101.50 H-1.50 Z");
}

// The squircle's text is the outline of the inset square with the radius reduced by the
// inset (so a border ring stays parallel to the tile), segment for segment.
TEST(AppIconMaskSvg, SquircleTextReadsBackAsTheInsetOutline) {
    const QPainterPath read = parseSvgPath(appIconMaskSvgPathD(AppIconMaskKind::squircle, 1024, 24));
    const QPainterPath drawn = pathFromOutline(squircleOutline(QRectF(24, 24, 976, 976), 0.2237 * 1024 - 24, 0.6));
    ASSERT_EQ(read.elementCount(), drawn.elementCount());
    for (int i = 0; i < read.elementCount(); ++i) expectNear(element(read, i), element(drawn, i), 0.005);
}

// Every kind's text, read by our reader, covers the same pixels as the UI path.
TEST(AppIconMaskSvg, EveryKindDrawsLikeItsUiPath) {
    for (AppIconMaskKind kind : kKinds) {
        const QPainterPath read = parseSvgPath(appIconMaskSvgPathD(kind, 256, 0));
        const QPainterPath drawn = appIconMaskPath(QRectF(0, 0, 256, 256), kind);
        const int differing = differingPixels(coverage(read, 256), coverage(drawn, 256), 64);
        EXPECT_LT(differing, 20) << appIconMaskKindText(kind);
    }
}

TEST(AppIconMaskSvg, SvgelementsReadsTheInsetBounds) {
    struct Case {
        AppIconMaskKind kind;
        double inset;
    };
    const Case cases[] = {{AppIconMaskKind::circle, 0},      {AppIconMaskKind::fullBleed, 5.12},
                          {AppIconMaskKind::squircle, 0},    {AppIconMaskKind::squircle, 40.96},
                          {AppIconMaskKind::roundedRect, 8}, {AppIconMaskKind::teardrop, 20}};
    nlohmann::json texts = nlohmann::json::array();
    for (const Case& c : cases) texts.push_back(appIconMaskSvgPathD(c.kind, 1024, c.inset));
    const std::string script = R"(
import json, sys
from svgelements import Path
for d in json.load(sys.stdin):
    print(json.dumps(list(Path(d).bbox())))
)";
    std::istringstream lines(test::runPython(script, texts.dump()));
    for (const Case& c : cases) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const auto box = nlohmann::json::parse(line);
        const double lo = c.inset, hi = 1024 - c.inset;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(box[i].get<double>(), i < 2 ? lo : hi, 0.01) << appIconMaskKindText(c.kind);
    }
}

TEST(AppIconMaskPath, SquircleOnAHundredSquare) {
    const QPainterPath path = appIconMaskPath(QRectF(0, 0, 100, 100), AppIconMaskKind::squircle);
    expectNear(element(path, 0), {50, 0}, 1e-9);
    expectNear(element(path, 1), {64.208, 0}, 1e-3);
    expectNear(element(path, 4), {87.785, 2.438}, 1e-3);
    // The arc that follows lies on the corner circle of radius 22.37 about (77.63, 22.37).
    for (int i : {4, 7}) {
        const QPointF p = element(path, i);
        EXPECT_NEAR(std::hypot(p.x() - 77.63, p.y() - 22.37), 22.37, 1e-9);
    }
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 100, 100));
}

TEST(AppIconMaskPath, StudioSquircleSmoothing) {
    // r = 29, f = 0.84: the top-right arc starts at angle beta - 90 = -67.32 degrees.
    const QPainterPath smooth = appIconSquirclePath(QRectF(0, 0, 100, 100), 0.6);
    const double start = (22.68 - 90) * std::numbers::pi / 180;
    expectNear(element(smooth, 4), {71 + 29 * std::cos(start), 29 + 29 * std::sin(start)}, 1e-3);

    // Without smoothing every corner is a plain quarter circle of radius 29 between
    // straight sides.
    const QPainterPath plain = appIconSquirclePath(QRectF(0, 0, 100, 100), 0);
    const std::vector<QPointF> points = onCurvePoints(plain);
    EXPECT_EQ(points.size(), 10u);  // start, then a line and an arc per corner, the last line closing
    for (const QPointF& p : points) {
        const bool onSide = ((p.x() == 0 || p.x() == 100) && p.y() >= 29 && p.y() <= 71) ||
                            ((p.y() == 0 || p.y() == 100) && p.x() >= 29 && p.x() <= 71);
        const QPointF centre(p.x() < 50 ? 29 : 71, p.y() < 50 ? 29 : 71);
        const bool onCorner = std::abs(std::hypot(p.x() - centre.x(), p.y() - centre.y()) - 29) < 1e-9;
        EXPECT_TRUE(onSide || onCorner) << p.x() << "," << p.y();
    }
}

TEST(AppIconMaskPath, OversizedRadiusMakesACircle) {
    const QPainterPath path = pathFromOutline(squircleOutline(QRectF(0, 0, 100, 100), 80));
    for (const QPointF& p : onCurvePoints(path)) EXPECT_NEAR(std::hypot(p.x() - 50, p.y() - 50), 50, 1e-9);
    EXPECT_NEAR(path.boundingRect().width(), 100, 1e-9);
}

TEST(AppIconMaskPath, EmptyRectanglesGiveEmptyPaths) {
    for (const QRectF& rect : {QRectF(10, 10, 0, 50), QRectF(10, 10, 50, -5)}) {
        for (AppIconMaskKind kind : kKinds) EXPECT_TRUE(appIconMaskPath(rect, kind).isEmpty());
        EXPECT_TRUE(appIconSquirclePath(rect, 0.6).isEmpty());
    }
}

TEST(AppIconMaskPath, KindsHaveTheirCorners) {
    const QRectF rect(0, 0, 200, 100);
    // The teardrop keeps a square bottom-right corner; the others round it.
    EXPECT_TRUE(appIconMaskPath(rect, AppIconMaskKind::teardrop).contains(QPointF(199.5, 99.5)));
    EXPECT_FALSE(appIconMaskPath(rect, AppIconMaskKind::teardrop).contains(QPointF(0.5, 99.5)));
    EXPECT_FALSE(appIconMaskPath(rect, AppIconMaskKind::roundedRect).contains(QPointF(199.5, 99.5)));
    EXPECT_TRUE(appIconMaskPath(rect, AppIconMaskKind::fullBleed).contains(QPointF(199.5, 99.5)));
    EXPECT_EQ(appIconMaskPath(rect, AppIconMaskKind::circle).boundingRect(), rect);
    EXPECT_EQ(appIconMaskKindText(AppIconMaskKind::roundedRect), "AppIconMaskKind.roundedRect");
}

}  // namespace
}  // namespace vd
