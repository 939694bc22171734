// The render context the compositor hands a kind, and the body painters that services install
// for the kinds whose caches they own.
#include "layers/base/layer_render_context.h"

#include "framework/canvas/canvas.h"
#include "layers/base/editor_layer.h"

#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

// A kind whose body lives in a service's cache, as the image kinds are.
class CachedKind : public EditorLayerKind<CachedKind> {
  public:
    explicit CachedKind(LayerCommon common) : EditorLayerKind(std::move(common)) {}
    std::string_view kindName() const override { return "cachedKind"; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override {
        paintLayerBody(*this, canvas, context);
    }

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

struct Painted {
    std::string id;
    LayerRenderContext context;
};
std::vector<Painted>& painted() {
    static std::vector<Painted> all;
    return all;
}

void recordingPainter(const EditorLayer& layer, Canvas&, const LayerRenderContext& context) {
    painted().push_back({layer.id(), context});
}

TEST(LayerRenderContext, AKindPaintsThroughThePainterInstalledForItUntilItIsRemoved) {
    QImage image(4, 4, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    LayerCommon common;
    common.id = "photo";
    const CachedKind layer(common);
    LayerRenderContext context;
    context.globalLight = GlobalLight{}.copyWith(45.0, 10.0);
    context.rasterScale = 2;
    context.bypassLayerCaches = true;
    context.playbackMs = 250;

    layer.render(canvas, context);
    EXPECT_TRUE(painted().empty()) << "nothing paints before a painter is installed";

    setLayerBodyPainter("cachedKind", recordingPainter);
    setLayerBodyPainter("otherKind", nullptr);
    layer.render(canvas, context);
    ASSERT_EQ(painted().size(), 1u);
    EXPECT_EQ(painted()[0].id, "photo");
    EXPECT_EQ(painted()[0].context, context);

    setLayerBodyPainter("cachedKind", nullptr);
    layer.render(canvas, LayerRenderContext{});
    EXPECT_EQ(painted().size(), 1u);
}

}  // namespace
}  // namespace vd
