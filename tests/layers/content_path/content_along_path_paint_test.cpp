// Painting a content-along-path layer: the template's own body once per copy, placed, turned and
// scaled, over the path's stroke; the layout remembered per value.
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/content_path/content_along_path_layer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>

namespace vd {
namespace {

// A template that paints an opaque box over its bounds, counting its renders.
class BoxTemplate : public EditorLayerKind<BoxTemplate> {
  public:
    BoxTemplate(LayerCommon common, std::atomic<int>* renders) : EditorLayerKind(std::move(common)), _renders(renders) {}
    std::string_view kindName() const override { return "image"; }
    void render(Canvas& canvas, const LayerRenderContext&) const override {
        ++*_renders;
        canvas.drawRect(bounds(), Paint::fill(0xFFD02020u));
    }

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    std::atomic<int>* _renders;
};

VectorPath polyline(std::vector<QPointF> points) {
    VectorPath path;
    for (QPointF p : points) path.anchors.push_back(PathAnchor{p});
    return path;
}

struct Painted {
    QImage image;
    int renders;
};

Painted paint(ContentAlongPathFields fields, std::atomic<int>& renders) {
    LayerCommon common;
    common.id = "along";
    const ContentAlongPathLayer layer(common, std::move(fields));
    QImage image(300, 300, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    renders = 0;
    layer.render(canvas, LayerRenderContext{});
    return {image, renders.load()};
}

ContentAlongPathFields fieldsWith(VectorPath path, std::atomic<int>& renders) {
    LayerCommon item;
    item.id = "box";
    // Off the origin, so a copy that ignored the template's centre would land elsewhere.
    item.bounds = QRectF(40, 40, 20, 10);
    ContentAlongPathFields fields;
    fields.path = std::move(path);
    fields.itemTemplate = std::make_shared<BoxTemplate>(item, &renders);
    fields.params.count = 3;
    return fields;
}

TEST(ContentAlongPathPaint, CopiesCentreOnThePathAndTurnWithIt) {
    std::atomic<int> renders = 0;
    // Right along y 50, then down x 250: the last copy sits on the downward stretch.
    ContentAlongPathFields fields = fieldsWith(polyline({{50, 50}, {250, 50}, {250, 250}}), renders);
    const Painted upright = [&] {
        ContentAlongPathFields f = fields;
        f.params.followPath = false;
        return paint(f, renders);
    }();
    EXPECT_EQ(upright.renders, 3);
    // Copies at 0, 200 and 400 along the 400-long path, 20 wide and 10 high, centred.
    for (QPoint p : {QPoint(50, 50), QPoint(250, 50), QPoint(250, 250), QPoint(259, 54), QPoint(241, 246)})
        EXPECT_EQ(qAlpha(upright.image.pixel(p)), 255) << p.x() << "," << p.y();
    EXPECT_EQ(qAlpha(upright.image.pixel(254, 241)), 0);
    // Following the path, the copy on the way down is turned a quarter: 10 wide, 20 high.
    const Painted turned = paint(fields, renders);
    EXPECT_EQ(qAlpha(turned.image.pixel(254, 241)), 255);
    EXPECT_EQ(qAlpha(turned.image.pixel(259, 250)), 0);
}

TEST(ContentAlongPathPaint, ThePathStrokeLiesUnderTheCopiesAndScaleShrinksThem) {
    std::atomic<int> renders = 0;
    ContentAlongPathFields fields = fieldsWith(polyline({{20, 150}, {280, 150}}), renders);
    fields.showPath = true;
    fields.pathStroke = FillStyle(SolidFill{0xFF2040C0u});
    fields.pathStrokeWidth = 6;
    fields.params.itemScale = 0.5;
    const Painted painted = paint(fields, renders);
    EXPECT_EQ(painted.image.pixel(150, 150), qRgba(0xD0, 0x20, 0x20, 0xFF)) << "a copy over the stroke";
    EXPECT_EQ(painted.image.pixel(100, 152), qRgba(0x20, 0x40, 0xC0, 0xFF)) << "the stroke between copies";
    // At half scale the middle copy is 10 x 5.
    EXPECT_EQ(qAlpha(painted.image.pixel(150, 146)), 0);
    EXPECT_EQ(painted.image.pixel(154, 150), qRgba(0xD0, 0x20, 0x20, 0xFF));
    EXPECT_EQ(painted.image.pixel(157, 150), qRgba(0x20, 0x40, 0xC0, 0xFF));
    // One anchor draws nothing, not even the stroke.
    fields.path = polyline({{20, 150}});
    EXPECT_EQ(paint(fields, renders).renders, 0);
}

TEST(ContentAlongPathPaint, TheLayoutIsComputedOncePerValue) {
    std::atomic<int> renders = 0;
    LayerCommon common;
    const ContentAlongPathLayer layer(common, fieldsWith(polyline({{0, 0}, {100, 0}}), renders));
    EXPECT_EQ(&layer.layout(), &layer.layout());
    EXPECT_EQ(layer.layout().copies.size(), 3u);
}

}  // namespace
}  // namespace vd
