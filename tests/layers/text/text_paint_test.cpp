// Text layers painted onto a raster: the passes (shadow, outline, gradient fill, run fills),
// slant, the fixed-height clip, fitted lines and text on a circle. VD_KEEP_RENDER=<folder> keeps
// the gallery as text_layers.png to look at.
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "core/fill/gradient_fill.h"
#include "layers/text/text_layer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

GradientFill gradient(std::uint32_t from, std::uint32_t to) {
    GradientFill fill;
    fill.stops = {GradientStop{from, 0}, GradientStop{to, 1}};
    return fill;
}

std::shared_ptr<const TextLayer> layerAt(QRectF box, TextLayerFields fields) {
    LayerCommon common;
    common.id = "t";
    common.name = "t";
    common.bounds = box;
    return std::make_shared<TextLayer>(common, std::move(fields));
}

TextLayerFields fieldsOf(QString content, double size, FillStyle fill) {
    TextLayerFields f;
    f.content = std::move(content);
    f.fontSize = size;
    f.fontWeight = QFont::Bold;
    f.fontFamily = "DejaVu Sans";
    f.fillStyle = std::move(fill);
    return f;
}

VectorPath circle(QPointF c, double r) {
    const double k = 0.5523 * r;
    const auto at = [](QPointF p, QPointF in, QPointF out) { return PathAnchor{p, in, out}; };
    VectorPath path;
    path.anchors = {at({c.x(), c.y() - r}, {c.x() - k, c.y() - r}, {c.x() + k, c.y() - r}),
                    at({c.x() + r, c.y()}, {c.x() + r, c.y() - k}, {c.x() + r, c.y() + k}),
                    at({c.x(), c.y() + r}, {c.x() + k, c.y() + r}, {c.x() - k, c.y() + r}),
                    at({c.x() - r, c.y()}, {c.x() - r, c.y() + k}, {c.x() - r, c.y() - k})};
    path.closed = true;
    return path;
}

int inkIn(const QImage& image, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

double inkCentreX(const QImage& image, int y, int x0, int x1) {
    double sum = 0, n = 0;
    for (int x = x0; x < x1; ++x)
        if (qAlpha(image.pixel(x, y)) > 128) sum += x, n += 1;
    return n > 0 ? sum / n : -1;
}

TEST(TextPainting, PassesSlantClipFittedLinesAndPathText) {
    QImage image(1200, 900, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    const LayerRenderContext context;

    // Shadow, a gradient outline, a gradient fill with a solid run and a gradient run.
    TextLayerFields passes = fieldsOf("Ink runs", 110, gradient(0xFFFF8000u, 0xFF0040FFu));
    passes.shadowOffset = QPointF(8, 10);
    passes.shadowBlurRadius = 6;
    passes.strokeWidth = 6;
    passes.strokeStyle = FillStyle(gradient(0xFF000000u, 0xFF00A000u));
    TextStyleRun solid{4, 5};
    solid.fill = FillStyle(SolidFill{0xFFE00000u});
    TextStyleRun shaded{5, 8};
    shaded.fill = FillStyle(gradient(0xFF00FFFFu, 0xFFFF00FFu));
    passes.runs = {solid, shaded};
    layerAt(QRectF(20, 20, 560, 140), passes)->render(canvas, context);

    // Slanted 30 degrees: the top of the letters lies right of their foot.
    TextLayerFields slanted = fieldsOf("IIII", 120, FillStyle(SolidFill{0xFF202020u}));
    slanted.slantDeg = 30;
    layerAt(QRectF(660, 20, 400, 140), slanted)->render(canvas, context);

    // A fixed-height box cuts the second line off.
    TextLayerFields clipped = fieldsOf("Top\nCut", 60, FillStyle(SolidFill{0xFF6000A0u}));
    clipped.hasFixedHeight = true;
    layerAt(QRectF(20, 220, 300, 70), clipped)->render(canvas, context);

    // Lines fitted to the width.
    TextLayerFields fitted = fieldsOf("BIG\nsmaller words\n\nEND", 30, FillStyle(SolidFill{0xFF006060u}));
    fitted.fitLinesToWidth = fitted.hasFixedWidth = true;
    layerAt(QRectF(360, 220, 260, 200), fitted)->render(canvas, context);

    // Around a circle, flipped along one, on its three baselines.
    TextLayerFields around = fieldsOf("AROUND THE CIRCLE ONCE * ", 34, FillStyle(SolidFill{0xFF1B2A4Au}));
    around.textPath = circle(QPointF(850, 600), 220);
    around.textAlign = TextAlign::left;
    layerAt(QRectF(600, 350, 500, 500), around)->render(canvas, context);
    for (const PathBaseline baseline : {PathBaseline::on, PathBaseline::above, PathBaseline::below}) {
        TextLayerFields flipped = fieldsOf("flip", 26, FillStyle(SolidFill{0xFFB04000u}));
        flipped.textPath = circle(QPointF(850, 600), 120);
        flipped.flipPath = true;
        flipped.pathBaseline = baseline;
        flipped.pathStartOffset = 200 + 120 * int(baseline);
        layerAt(QRectF(700, 450, 300, 300), flipped)->render(canvas, context);
    }

    const QString keep = qEnvironmentVariable("VD_KEEP_RENDER");
    if (!keep.isEmpty()) image.save(keep + "/text_layers.png");

    EXPECT_GT(inkIn(image, QRect(20, 20, 560, 160)), 5000);
    const double top = inkCentreX(image, 45, 600, 1150), foot = inkCentreX(image, 120, 600, 1150);
    EXPECT_GT(top - foot, 20) << "the slant leans the top to the right";
    EXPECT_EQ(inkIn(image, QRect(20, 300, 300, 60)), 0) << "nothing below the fixed-height box";
    EXPECT_GT(inkIn(image, QRect(20, 220, 300, 70)), 500);
    EXPECT_GT(inkIn(image, QRect(360, 220, 260, 60)), 800) << "the first fitted line spans the box";
    int onRing = 0;
    for (int k = 0; k < 360; ++k) {
        const double a = k * std::numbers::pi / 180;
        for (double r = 222; r < 250; r += 2)
            onRing += qAlpha(image.pixel(int(850 + r * std::cos(a)), int(600 + r * std::sin(a)))) > 128;
    }
    EXPECT_GT(onRing, 300) << "the text stands on the circle";
}

// A fixed-width box leaves laying its text out to the playback of a recording; a width the text
// sets is laid out while recording. Either way the playback paints what a direct paint does.
TEST(TextPainting, ARecordingPlaysBackWhatADirectPaintDraws) {
    struct Case {
        const char* name;
        bool fixedWidth;
        bool passes;
    };
    const Case cases[] = {{"fixed width", true, false},
                          {"fixed width with shadow and outline", true, true},
                          {"width of the text", false, true}};
    const LayerRenderContext context;
    for (const Case& c : cases) {
        TextLayerFields fields =
            fieldsOf("Wrapped words on several lines of a narrow box", 28, FillStyle(SolidFill{0xFF2050C0u}));
        fields.hasFixedWidth = c.fixedWidth;
        if (c.passes) {
            fields.shadowOffset = QPointF(3, 4);
            fields.shadowBlurRadius = 3;
            fields.strokeWidth = 2;
            fields.strokeStyle = FillStyle(SolidFill{0xFF000000u});
        }
        const auto layer = layerAt(QRectF(10, 10, 180, 200), fields);
        QImage direct(220, 240, QImage::Format_RGBA8888_Premultiplied);
        direct.fill(Qt::transparent);
        {
            Canvas canvas(direct);
            layer->render(canvas, context);
        }
        PictureRecorder recorder;
        {
            Canvas canvas(recorder, QRectF(0, 0, 220, 240));
            layer->render(canvas, context);
        }
        const QImage played = recorder.endRecording().toImage(220, 240);
        EXPECT_GT(inkIn(played, played.rect()), 100) << c.name;
        EXPECT_EQ(played, direct) << c.name;
    }
}

}  // namespace
}  // namespace vd
