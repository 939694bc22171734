// A solid outside stroke, and an extrusion under one, much wider than the silhouette's thinnest
// part (a hairline, a dot, the ring of a small "o"): one band with no gaps, as a disc dilation
// gives it, judged against the distance to the nearest covered pixel measured pixel by pixel.
// Where the silhouette is thick the stroke keeps the picture of its shifted copies.
#include "engine/effects/stroke_contour/stroke_effect_painter.h"

#include "framework/canvas/canvas.h"
#include "engine/effects/effect_tint.h"
#include "engine/effects/outer_effect_painter.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vd {
namespace {

constexpr int kPass = 170, kSilhouette = 60;
constexpr QPointF kAt(55, 55);
constexpr double kWidth = 24;

QImage silhouetteOf(const std::function<void(Canvas&)>& draw) {
    QImage image = blankRaster(kSilhouette, kSilhouette);
    Canvas canvas(image);
    draw(canvas);
    return image;
}

// The distance from each pass pixel's centre to the nearest covered silhouette pixel's centre.
std::vector<double> distancesToCover(const QImage& silhouette) {
    std::vector<QPointF> covered;
    for (int y = 0; y < silhouette.height(); ++y)
        for (int x = 0; x < silhouette.width(); ++x)
            if (qAlpha(silhouette.pixel(x, y)) >= 128) covered.emplace_back(kAt.x() + x, kAt.y() + y);
    std::vector<double> out(std::size_t(kPass) * kPass, INFINITY);
    for (int y = 0; y < kPass; ++y)
        for (int x = 0; x < kPass; ++x)
            for (const QPointF& c : covered)
                out[std::size_t(y) * kPass + x] =
                    std::min(out[std::size_t(y) * kPass + x], std::hypot(x - c.x(), y - c.y()));
    return out;
}

QImage strokedPass(const QImage& silhouette, double width) {
    QImage pass = blankRaster(kPass, kPass);
    Canvas canvas(pass);
    paintStrokeEffect(canvas, StrokeEffect{.width = width, .position = StrokePosition::outside}, silhouette, kAt,
                      nullptr);
    return pass;
}

QImage extrudedPass(const QImage& silhouette) {
    QImage pass = blankRaster(kPass, kPass);
    Canvas canvas(pass);
    const ExtrudeEffect extrude("e", true, 1, BlendMode::srcOver, SolidFill{0xFF204080u}, 1, 90, 0);
    paintExtrude(canvas, extrude, silhouette, kAt, BlendMode::srcOver, nullptr, kWidth);
    return pass;
}

TEST(WideDilation, AWideBandAroundAThinSilhouetteHasNoGaps) {
    const struct {
        const char* name;
        std::function<void(Canvas&)> draw;
    } shapes[] = {
        {"a hairline", [](Canvas& c) { c.drawRect(QRectF(29, 8, 1, 44), Paint::fill(0xFFFFFFFFu)); }},
        {"a dot", [](Canvas& c) { c.drawRect(QRectF(28, 28, 3, 3), Paint::fill(0xFFFFFFFFu)); }},
        {"a small o", [](Canvas& c) { c.drawCircle(QPointF(30, 30), 14, Paint::stroke(0xFFFFFFFFu, 2)); }},
    };
    for (const auto& shape : shapes) {
        const QImage silhouette = silhouetteOf(shape.draw);
        const std::vector<double> distance = distancesToCover(silhouette);
        const struct {
            const char* kind;
            QImage pass;
            // Distances where the band covers whole pixels, and beyond which it covers none: the
            // extrusion's copy lies one pixel lower.
            double solidFrom, solidTo, clearFrom;
        } drawn[] = {{"stroke", strokedPass(silhouette, kWidth), 1.5, kWidth - 2, kWidth + 2.5},
                     {"extrusion", extrudedPass(silhouette), 0, kWidth - 3, kWidth + 3.5}};
        for (const auto& pass : drawn) {
            test::keepForLook(pass.pass, QString("wide_%1_%2").arg(pass.kind).arg(shape.name).replace(' ', '_'));
            int open = 0, stray = 0;
            for (int y = 0; y < kPass; ++y)
                for (int x = 0; x < kPass; ++x) {
                    const double d = distance[std::size_t(y) * kPass + x];
                    const int alpha = qAlpha(pass.pass.pixel(x, y));
                    open += d >= pass.solidFrom && d <= pass.solidTo && alpha < 250;
                    stray += d >= pass.clearFrom && alpha > 0;
                }
            EXPECT_EQ(open, 0) << pass.kind << " around " << shape.name << ": pixels left open inside the band";
            EXPECT_EQ(stray, 0) << pass.kind << " around " << shape.name << ": pixels beyond the band";
        }
    }
}

TEST(WideDilation, AThickSilhouetteKeepsThePictureOfItsCopies) {
    const QImage square = silhouetteOf([](Canvas& c) { c.drawRect(QRectF(10, 10, 40, 40), Paint::fill(0xFFFFFFFFu)); });
    for (const double width : {3.0, 8.0, 16.0}) {
        QImage copies = blankRaster(kPass, kPass);
        {
            Canvas canvas(copies);
            canvas.saveLayer(QRectF(0, 0, kPass, kPass), Paint{});
            Paint shifted;
            shifted.filterQuality = FilterQuality::medium;
            for (const QPointF& shift : dilateShifts(width)) canvas.drawImage(square, kAt + shift, shifted);
            canvas.drawRect(QRectF(0, 0, kPass, kPass), tintPaint(FillStyle(SolidFill{0xFF000000u}), BlendMode::srcIn,
                                                                  QRectF(kAt, square.size()), 1));
            Paint cut;
            cut.blendMode = BlendMode::dstOut;
            canvas.drawImage(square, kAt, cut);
            canvas.restore();
        }
        EXPECT_EQ(strokedPass(square, width), copies) << "width " << width;
    }
}

}  // namespace
}  // namespace vd
