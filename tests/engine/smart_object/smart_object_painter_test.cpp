// Painting a smart object: its raster drawn where its fit places it.
#include "engine/smart_object/smart_object_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/image/image_layer.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "smart_object_test_support.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace vd {
namespace {

// 400 x 200: the left half red, the right half blue.
std::shared_ptr<const QImage> halves() {
    QImage image(400, 200, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    QPainter(&image).fillRect(200, 0, 200, 200, Qt::blue);
    return std::make_shared<const QImage>(std::move(image));
}

QImage painted(SmartObjectFit fit) {
    LayerCommon common;
    common.id = "inner";
    const std::vector<LayerPtr> content{std::make_shared<ImageLayer>(common, QByteArray("b"), ImageLayerFields{})};
    const auto layer = test::smartLayer("painted", {400, 200}, {0, 0, 100, 100}, {}, fit, content);
    static_cast<void>(SmartObjectRasterCache::instance().put("painted", halves(), layer->fields().source));
    QImage out(100, 100, QImage::Format_RGBA8888_Premultiplied);
    out.fill(Qt::transparent);
    {
        Canvas canvas(out);
        paintSmartObjectBody(*layer, canvas, LayerRenderContext{});
    }
    SmartObjectRasterCache::instance().remove("painted");
    return out;
}

struct PaintCase {
    SmartObjectFit fit;
    // Colours at (10, 50), (90, 50) and (50, 10).
    QRgb left, right, top;
};

TEST(SmartObjectPainterTest, CoverContainAndStretchDrawTheRasterWherePlaced) {
    const QRgb red = qRgba(255, 0, 0, 255), blue = qRgba(0, 0, 255, 255), clear = 0;
    const std::vector<PaintCase> cases{
        {SmartObjectFit::cover, red, blue, red},
        {SmartObjectFit::contain, red, blue, clear},
        {SmartObjectFit::stretch, red, blue, red},
    };
    for (const PaintCase& c : cases) {
        const QImage out = painted(c.fit);
        EXPECT_EQ(out.pixel(10, 50), c.left) << int(c.fit);
        EXPECT_EQ(out.pixel(90, 50), c.right) << int(c.fit);
        EXPECT_EQ(out.pixel(48, 10), c.top) << int(c.fit);
    }
    // Cover shows the middle half of the raster: its two colours meet at the box's centre.
    const QImage cover = painted(SmartObjectFit::cover);
    EXPECT_EQ(cover.pixel(45, 50), red);
    EXPECT_EQ(cover.pixel(55, 50), blue);
}

}  // namespace
}  // namespace vd
