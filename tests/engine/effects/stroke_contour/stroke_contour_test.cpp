/*
 * Follows a stroke's edge from alpha to painted pixels. The first tests trace outlines out of
 * coverage bytes and fix the direction the loops run in, and the next ones offset such loops,
 * where that direction decides which side is the body. The cache tests then hold traces at gates,
 * to check what happens while an edge is still missing and that a pass is rendered again once it
 * arrives. Results are compared with scikit-image and shapely where an independent answer exists,
 * and a gallery combines positions and styles.
 */
#include "support/keep_for_look.h"
#include "engine/effects/stroke_contour/alpha_contour_trace.h"
#include "engine/effects/stroke_contour/offset_contour.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/effects/stroke_contour/stroke_effect_painter.h"

#include "framework/async/one_shot_gate.h"
#include "framework/canvas/canvas.h"
#include "engine/effects/effect_seams.h"
#include "support/python_runner.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <sstream>

namespace vd {
namespace {

// Builds RGBA bytes that are zero except for the alphas listed as x, y, value. The alpha is the
// fourth byte of a pixel: for (2, 2) in a row of 5 that is (2 * 5 + 2) * 4 + 3 = 51. A position
// listed twice keeps its last value.
QByteArray rgbaOf(int width, int height, const std::vector<std::tuple<int, int, int>>& alphas) {
    QByteArray out(qsizetype(width) * height * 4, 0);
    for (const auto& [x, y, a] : alphas) out[qsizetype((y * width + x) * 4 + 3)] = char(a);
    return out;
}

// Covers the image right up to its border, so a trace of it must close the outline along the
// image's edge.
QByteArray filled(int width, int height, int alpha) {
    std::vector<std::tuple<int, int, int>> all;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) all.emplace_back(x, y, alpha);
    return rgbaOf(width, height, all);
}

// The index wraps round, so the edge from the last point back to the first is included; loops
// don't repeat their first point.
double perimeterOf(const ContourLoop& loop) {
    double total = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const QPointF d = loop[(i + 1) % loop.size()] - loop[i];
        total += std::hypot(d.x(), d.y());
    }
    return total;
}

// Twice the signed area in screen coordinates: negative for a loop counter-clockwise on screen.
double signedArea(const ContourLoop& loop) {
    // Sums the cross products of neighbouring points. For (10, 0), (0, 0), (0, 10), (10, 10) the
    // terms are 0, 0, -100 and -100, so the result is -200, twice the area of 100 with the sign of
    // a counter-clockwise loop.
    double area = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const QPointF a = loop[i], b = loop[(i + 1) % loop.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

TEST(AlphaContourTrace, OutlinesAndDroppedSpecks) {
    // An empty image has no outline and isn't an error, and neither is a fully transparent one.
    EXPECT_TRUE(traceAlphaContours({}, 0, 5).empty());
    EXPECT_TRUE(traceAlphaContours(filled(6, 6, 0), 6, 6).empty());
    // Alpha 130 is barely above half coverage, so its outline would be a speck about 0.02 pixels
    // from centre to corner. It is dropped, while the opaque single pixel further down keeps its
    // loop.
    EXPECT_TRUE(traceAlphaContours(rgbaOf(5, 5, {{2, 2, 130}}), 5, 5).empty());
    // A 2 x 2 image needs 16 bytes; a buffer of the wrong size is refused before it is read.
    EXPECT_THROW(traceAlphaContours(QByteArray(5, 0), 2, 2), std::invalid_argument);

    const auto square = traceAlphaContours(filled(10, 10, 255), 10, 10);
    ASSERT_EQ(square.size(), 1u);
    // Two points for each side: the outline runs straight between the centres of the corner
    // pixels, 0.5 to 9.5, and cuts the corners diagonally. Points along a straight side are
    // merged.
    ASSERT_EQ(square[0].size(), 8u);
    // The loop may start at any of its points, so the test looks for the top edge running right to
    // left instead of expecting it at a fixed index.
    bool topRightToLeft = false;
    for (std::size_t i = 0; i < 8; ++i)
        topRightToLeft = topRightToLeft || (square[0][i] == QPointF(9.5, 0) && square[0][(i + 1) % 8] == QPointF(0.5, 0));
    EXPECT_TRUE(topRightToLeft);
    EXPECT_LT(signedArea(square[0]), 0) << "an outline runs counter-clockwise on screen";

    const auto dot = traceAlphaContours(rgbaOf(5, 5, {{2, 2, 255}}), 5, 5);
    ASSERT_EQ(dot.size(), 1u);
    // The outline of one opaque pixel crosses half coverage half a pixel from its centre in four
    // directions. That is a diamond with four sides of sqrt(0.5), about 2.83 in all.
    EXPECT_NEAR(perimeterOf(dot[0]), 4 * std::sqrt(0.5), 1e-9);

    // Two opaque pixels that touch at a corner are ambiguous. The four alphas around that corner
    // average 127.5, exactly half coverage, and the pixels stay apart. With an alpha of 2 in one
    // of the empty places the average is 128, and they join into one loop.
    EXPECT_EQ(traceAlphaContours(rgbaOf(4, 4, {{1, 1, 255}, {2, 2, 255}}), 4, 4).size(), 2u);
    EXPECT_EQ(traceAlphaContours(rgbaOf(4, 4, {{1, 1, 255}, {2, 2, 255}, {2, 1, 2}}), 4, 4).size(), 1u);
}

TEST(AlphaContourTrace, ARingHasItsHoleClockwise) {
    // An opaque 12 x 12 square with a clear 6 x 6 middle, columns and rows 3 to 8.
    std::vector<std::tuple<int, int, int>> ring;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (x < 3 || x > 8 || y < 3 || y > 8) ring.emplace_back(x, y, 255);
    const auto loops = traceAlphaContours(rgbaOf(12, 12, ring), 12, 12);
    // The outline comes first and the hole second, with opposite signs. Code that offsets the
    // loops depends on this, because the body then lies on the same side of both.
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_LT(signedArea(loops[0]), 0);
    EXPECT_GT(signedArea(loops[1]), 0);
}

TEST(AlphaContourTrace, LoopsFollowScikitImageContours) {
    const int side = 48;
    std::vector<std::tuple<int, int, int>> blob;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // An anti-aliased disc with a notch: coverage from the distance to the circle.
            const double d = std::hypot(x + 0.5 - 22, y + 0.5 - 24) - 15;
            // Coverage falls from 1 to 0 over one pixel across the circle. A pixel centre 0.25
            // inside it has d = -0.25, so a = 0.75 and the alpha is 191.
            double a = std::clamp(0.5 - d, 0.0, 1.0);
            // Clears rows 22 to 26 right of x 30 without antialiasing, which adds hard corners to
            // the smooth arc.
            if (x > 30 && std::abs(y - 24) < 3) a = 0;
            blob.emplace_back(x, y, int(std::lround(a * 255)));
        }
    const QByteArray rgba = rgbaOf(side, side, blob);
    const auto loops = traceAlphaContours(rgba, side, side);
    // The script reads two lines: the alphas row by row, then the points of all loops in one list.
    // The loops needn't be kept apart, as each point is measured on its own.
    std::ostringstream input;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) input << int(std::uint8_t(rgba[(y * side + x) * 4 + 3])) << ' ';
    }
    input << '\n';
    for (const ContourLoop& loop : loops)
        for (const QPointF& p : loop) input << p.x() << ' ' << p.y() << ' ';
    // Pads the image by one pixel so contours at the border would close, then takes off the 1
    // again and adds 0.5, because scikit-image counts from pixel centres and the traced points
    // from pixel corners. It prints the largest distance from a traced point to the nearest
    // reference segment.
    const std::string worst = test::runPython(R"(
import sys, numpy as np
from skimage.measure import find_contours
lines = sys.stdin.read().split('\n')
a = np.array(lines[0].split(), dtype=float).reshape(48, 48)
ours = np.array(lines[1].split(), dtype=float).reshape(-1, 2)
contours = find_contours(np.pad(a, 1), 127.5)
segs = []
for c in contours:
    pts = c[:, ::-1] - 1 + 0.5          # (row, col) of the padded grid to our (x, y)
    segs.append(np.stack([pts[:-1], pts[1:]], axis=1))
segs = np.concatenate(segs)
def dist(p):
    a, b = segs[:, 0], segs[:, 1]
    ab = b - a
    t = np.clip(((p - a) * ab).sum(1) / np.maximum((ab * ab).sum(1), 1e-12), 0, 1)
    return np.min(np.hypot(*(a + ab * t[:, None] - p).T))
print(max(dist(p) for p in ours))
)",
                                              input.str());
    EXPECT_FALSE(loops.empty());
    // In pixels. This allows for small differences in how points are placed while still catching a
    // shift of half a pixel.
    EXPECT_LT(std::stod(worst), 0.35);
}

// The 10 x 10 square as traced loops run: the body on the (dy, -dx) side.
const std::vector<ContourLoop> kSquare{{{10, 0}, {0, 0}, {0, 10}, {10, 10}}};

// Adds up the absolute areas of the fill polygons, so their direction doesn't matter. If a polygon
// repeats its first point at the end, the extra term is zero.
double areaOf(const QPainterPath& path) {
    double area = 0;
    for (const QPolygonF& polygon : path.toFillPolygons()) {
        double twice = 0;
        for (int i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            twice += a.x() * b.y() - b.x() * a.y();
        }
        area += std::abs(twice) / 2;
    }
    return area;
}

TEST(OffsetContour, GrowsRoundShrinksSharpAndCollapses) {
    const QPainterPath grown = offsetContourPath(kSquare, 2);
    // The expected area is about 100 + 4 * 10 * 2 + pi * 4 = 192.6. The 1 percent tolerance covers
    // corners that are flattened into a different number of segments on the two sides.
    const double shapely = std::stod(
        test::runPython("from shapely.geometry import box\nprint(box(0, 0, 10, 10).buffer(2, 64).area)"));
    EXPECT_NEAR(areaOf(grown), shapely, shapely * 0.01);
    EXPECT_NEAR(grown.boundingRect().left(), -2, 1e-6);
    // The corner's arc has radius 2 around (0, 0). The point (-1.6, -1.6) is 2.26 away and
    // outside, while (-1.3, -1.3) is 1.84 away and inside; a mitred corner would contain both.
    EXPECT_FALSE(grown.contains(QPointF(-1.6, -1.6))) << "the corner is round";
    EXPECT_TRUE(grown.contains(QPointF(-1.3, -1.3)));

    // Moving each side of the 10 x 10 square in by 4 leaves 10 - 8 = 2. At 6 the opposite sides
    // would pass each other, and the result must be empty rather than an inverted square.
    const QRectF shrunk = offsetContourPath(kSquare, -4).boundingRect();
    EXPECT_NEAR(shrunk.left(), 4, 1e-9);
    EXPECT_NEAR(shrunk.width(), 2, 1e-9);
    EXPECT_NEAR(shrunk.height(), 2, 1e-9);
    EXPECT_TRUE(offsetContourPath(kSquare, -6).isEmpty());
    EXPECT_EQ(offsetContourPath(kSquare, 0).boundingRect(), QRectF(0, 0, 10, 10));
}

// At width 3 the dash is three widths long and the gap two, but at width 1 both are held at 4 so
// the pattern stays visible. Dots have a dash of zero length and a gap of one width, held at 2 for
// thin strokes.
TEST(StrokeEffectPainter, AutomaticDashesAndDots) {
    const struct {
        StrokeDashStyle style;
        double width;
        std::pair<double, double> dashGap;
    } cases[] = {{StrokeDashStyle::dashed, 1, {4, 4}},
                 {StrokeDashStyle::dashed, 3, {9, 6}},
                 {StrokeDashStyle::dotted, 1, {0, 2}},
                 {StrokeDashStyle::dotted, 5, {0, 5}}};
    for (const auto& c : cases)
        EXPECT_EQ(strokeDashAndGap(StrokeEffect{.width = c.width, .dashStyle = c.style}), c.dashGap) << c.width;
}

// Zero and negative widths must leave the pass untouched, even though the silhouette is opaque.
TEST(StrokeEffectPainter, NoWidthDrawsNothing) {
    QImage silhouette(16, 16, QImage::Format_RGBA8888_Premultiplied);
    silhouette.fill(Qt::white);
    for (const double width : {0.0, -3.0}) {
        QImage pass(32, 32, QImage::Format_RGBA8888_Premultiplied);
        pass.fill(Qt::transparent);
        {
            Canvas canvas(pass);
            paintStrokeEffect(canvas, StrokeEffect{.width = width, .position = StrokePosition::outside}, silhouette,
                              QPointF(8, 8), nullptr);
        }
        EXPECT_EQ(pass.pixel(4, 4), 0u) << width;
    }
}

// Puts a trace in the cache that waits at a gate, so a test decides when each one finishes and can
// look at the state in between.
class HeldTraces : public ::testing::Test {
  protected:
    void SetUp() override {
        cache().clear();
        // The bytes are taken by value so the suspended coroutine owns them. The captured this is
        // used before the wait and not after it; the gate is held by a local shared pointer, which
        // stays valid when the vector grows.
        cache().setTraceForTesting([this](QByteArray rgba, int width, int height) -> Task<std::vector<ContourLoop>> {
            auto gate = std::make_shared<OneShotGate>();
            _gates.push_back(gate);
            co_await *gate;
            co_return traceAlphaContours(rgba, width, height);
        });
    }
    void TearDown() override {
        // The installed trace captures this fixture, so it must be taken out of the shared cache
        // before the fixture is destroyed.
        cache().setTraceForTesting({});
        cache().clear();
    }
    static StrokeContourCache& cache() { return StrokeContourCache::instance(); }
    static QImage opaque(int side) {
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::white);
        return image;
    }
    // In the order the traces started, so the size tells how many have begun and back() is the
    // latest.
    std::vector<std::shared_ptr<OneShotGate>> _gates;
};

TEST_F(HeldTraces, QueuesKeepsAndRemoves) {
    // Scale 1 gives the plain body key and another scale adds its value, so edges traced at
    // different scales don't replace one another.
    EXPECT_EQ(StrokeContourCache::keyFor("L1", 1), "L1|body|0");
    EXPECT_EQ(StrokeContourCache::keyFor("L1", 2), "L1|body@2|0");
    // While S1 is being traced, S2 waits and is then replaced by S3. One gate therefore exists for
    // three requests, and finishing S1 starts the trace of S3 directly; the width of 8 at the end
    // shows that S2's 6 was skipped.
    cache().request("L1|body|0", "S1", opaque(4));
    cache().request("L1|body|0", "S2", opaque(6));
    cache().request("L1|body|0", "S3", opaque(8));
    EXPECT_TRUE(cache().needsTrace("L1|body|0", "S2"));
    ASSERT_EQ(_gates.size(), 1u);
    _gates[0]->open();
    EXPECT_TRUE(cache().isFresh("L1|body|0", "S1"));
    ASSERT_EQ(_gates.size(), 2u);
    _gates[1]->open();
    EXPECT_NEAR(cache().lookup("L1|body|0")->boundingRect().width(), 8, 1e-9);

    // A null image is a failed trace: the key keeps its edge.
    cache().request("L1|body|0", "S4", QImage());
    // Fresh means that the kept edge belongs to the signature, which is still S3. Settled is also
    // true for S4, whose trace failed, so a caller waiting for it doesn't wait forever.
    EXPECT_TRUE(cache().isFresh("L1|body|0", "S3"));
    EXPECT_TRUE(cache().isSettled("L1|body|0", "S4"));

    // The id L12 begins with L1. Removing L1 has to match the whole id, or the edge of the other
    // layer would go with it.
    cache().request("L12|body|0", "S1", opaque(4));
    _gates.back()->open();
    cache().remove("L1");
    EXPECT_FALSE(cache().lookup("L1|body|0"));
    EXPECT_TRUE(cache().lookup("L12|body|0"));
}

// The first render finds no edge and asks for a trace, and the render after it draws the dashes
// along the result.
TEST_F(HeldTraces, ASettledPassRendersAgainOnceTheTraceLands) {
    QImage silhouette(24, 24, QImage::Format_RGBA8888_Premultiplied);
    silhouette.fill(Qt::transparent);
    {
        Canvas canvas(silhouette);
        canvas.drawRect(QRectF(4, 4, 16, 16), Paint::fill(0xFF000000u));
    }
    int renders = 0;
    const StrokeContourContext context{.layerId = "dashed", .rasterScale = 1, .signature = "S1"};
    const StrokeEffect dashed{.fillStyle = SolidFill{0xFFFF0000u}, .width = 2, .position = StrokePosition::outside,
                              .dashStyle = StrokeDashStyle::dashed};
    const auto render = [&]() -> Task<QImage> {
        ++renders;
        QImage pass(40, 40, QImage::Format_RGBA8888_Premultiplied);
        pass.fill(Qt::transparent);
        {
            Canvas canvas(pass);
            paintStrokeEffect(canvas, dashed, silhouette, QPointF(8, 8), &context);
        }
        // Lets the trace that the paint has just requested finish; without this the settled render
        // would wait at the gate. The check is for a paint that requested none.
        if (!_gates.empty()) _gates.back()->open();
        co_return pass;
    };
    const QImage image = test::settle(cache().renderSettled(render));
    // One render that starts the trace and one that uses it. A third would mean that the finished
    // edge was not recognised as settled.
    EXPECT_EQ(renders, 2);
    test::keepForLook(image.scaled(160, 160), "stroke_dashed_settled");
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) red += qAlpha(image.pixel(x, y)) > 128;
    // The band outside the 16 x 16 body is 2 wide and covers about 140 pixels, so more than 40 is
    // well within what the dashes leave of it.
    EXPECT_GT(red, 40) << "the dashes are drawn outside the body";
    // The body spans 12 to 28 in the pass, and the pass holds just the stroke, so its middle stays
    // clear.
    EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0) << "nothing inside the body";
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

// Inside, centre and outside by solid, dashed, dotted and offset, kept for the look.
TEST(StrokeGallery, PositionsByStyles) {
    QImage star(48, 48, QImage::Format_RGBA8888_Premultiplied);
    star.fill(Qt::transparent);
    {
        Canvas canvas(star);
        QPainterPath path;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, alternating between radius 20 and 9, starting at the
            // top because of the quarter turn taken off.
            const double r = i % 2 ? 9 : 20, a = i * 3.14159265 / 5 - 3.14159265 / 2;
            const QPointF p(24 + r * std::cos(a), 24 + r * std::sin(a));
            i ? path.lineTo(p) : path.moveTo(p);
        }
        path.closeSubpath();
        canvas.drawPath(path, Paint::fill(0xFF30B060u));
    }
    const StrokePosition positions[] = {StrokePosition::inside, StrokePosition::center, StrokePosition::outside};
    struct Style {
        StrokeDashStyle dash;
        double offset;
    };
    // A positive offset moves the stroke away from the body and a negative one into it.
    const Style styles[] = {{StrokeDashStyle::solid, 0}, {StrokeDashStyle::dashed, 0}, {StrokeDashStyle::dotted, 0},
                            {StrokeDashStyle::solid, 4}, {StrokeDashStyle::dashed, -3}};
    // The 48 pixel star sits 16 in from the cell's edges, enough for the furthest stroke, which is
    // offset by 4 and 3 wide.
    const int cell = 80;
    QImage gallery(cell * 5, cell * 3, QImage::Format_RGBA8888_Premultiplied);
    gallery.fill(Qt::white);
    int painted = 0;
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 5; ++s) {
            const StrokeEffect effect{.fillStyle = SolidFill{0xFFE06010u}, .width = 3, .position = positions[p],
                                      .dashStyle = styles[s].dash, .offset = styles[s].offset};
            // The signature stands for the silhouette and not for the stroke, so it is the same in
            // all cells: position, dash and offset change what is drawn along the edge, not the
            // edge that is traced.
            const StrokeContourContext context{.layerId = "gallery", .rasterScale = 1, .signature = "star"};
            const QImage image = test::settle(StrokeContourCache::instance().renderSettled([&]() -> Task<QImage> {
                // Made inside the callback because that may run more than once; a second render
                // must not draw over the first.
                QImage out(cell, cell, QImage::Format_RGBA8888_Premultiplied);
                out.fill(Qt::transparent);
                {
                    Canvas canvas(out);
                    canvas.drawImage(star, QPointF(16, 16));
                    paintStrokeEffect(canvas, effect, star, QPointF(16, 16), &context);
                }
                co_return out;
            }));
            // The stroke colour has red 224 and green 96 and passes both limits. The star has red
            // 48 and the clear background 0, so neither is counted.
            int orange = 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x) orange += qRed(image.pixel(x, y)) > 180 && qGreen(image.pixel(x, y)) < 140;
            // Counts the cell once if more than 20 pixels are orange, so the final 15 means that
            // none of the 3 x 5 combinations came out empty.
            painted += orange > 20;
            Canvas canvas(gallery);
            canvas.drawImage(image, QPointF(s * cell, p * cell));
        }
    test::keepForLook(gallery.scaled(gallery.size() * 2), "stroke_gallery");
    EXPECT_EQ(painted, 15);
}

}  // namespace
}  // namespace vd
