// A generator layer paints the raster its cache baked, stretched into its bounds and clipped to
// its rounded corners; empty bounds ask the cache for nothing.
#include "layers/generator/generator_layer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/rrect.h"
#include "layers/base/layer_render_context.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_catalog.h"
#include "layers/generator/generator_raster_cache.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The catalogue, the bakers and the raster cache are shared by the whole process, so SetUp and
// TearDown must leave nothing behind for the next test.
class GeneratorLayerPaint : public ::testing::Test {
  protected:
    void SetUp() override {
        GeneratorCatalog::clearForTesting();
        GeneratorCatalog::registerPixelGenerator(
            ParamsSchema::make("noise", {{"amount", ParamFieldKind::doubleField, 0.5}}));
        // This baker never suspends, so the raster is ready within the render call that asks for
        // it. The paint test relies on that when it renders once and then reads pixels. The lambda
        // captures the fixture, so it must be removed before the fixture goes away.
        GeneratorBakers::install(GeneratorFamily::pixel, [this](GeneratorRecipe, RasterSize size) -> Task<QImage> {
            ++bakes;
            QImage image(size.width, size.height, QImage::Format_RGBA8888_Premultiplied);
            image.fill(QColor(20, 180, 90));
            co_return image;
        });
    }
    void TearDown() override {
        // A raster left over from the paint test would make hasAnyRaster() true in the
        // empty-bounds test.
        GeneratorRasterCache::instance().clear();
        GeneratorBakers::clearForTesting();
        GeneratorCatalog::clearForTesting();
    }
    std::shared_ptr<GeneratorLayer> layerOf(const std::string& id, const QRectF& bounds, GeneratorCorners corners) {
        LayerCommon common;
        common.id = id;
        common.bounds = bounds;
        return std::make_shared<GeneratorLayer>(
            std::move(common), GeneratorRecipe::fromJson(Json{{"family", "pixel"}, {"token", "noise"}}), corners);
    }
    // Counts the baker's runs, which shows whether a render asked for a bake.
    int bakes = 0;
};

TEST_F(GeneratorLayerPaint, PaintsTheBakedRasterInsideItsRoundedCorners) {
    GeneratorCorners corners;
    corners.topLeft = 30;  // more than half the shorter side: drawn as 20
    const auto layer = layerOf("gen-paint", QRectF(10, 10, 60, 40), corners);
    QImage image(80, 60, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    layer->render(canvas, LayerRenderContext{});
    EXPECT_EQ(bakes, 1);
    // The key carries the size of the bounds, 60 by 40, not that of the 80 by 60 canvas.
    EXPECT_EQ(GeneratorRasterCache::instance().displayedKeyFor("gen-paint"),
              GeneratorRasterCache::keyFor(layer->recipe(), RasterSize{60, 40}));
    EXPECT_EQ(image.pixel(40, 30), qRgb(20, 180, 90));
    EXPECT_EQ(image.pixel(68, 12), qRgb(20, 180, 90));  // a square corner
    // With a radius of 20 the corner's circle is centred on (30, 30). This pixel is about 26 away
    // from it, so it is clipped.
    EXPECT_EQ(qAlpha(image.pixel(11, 11)), 0);          // the rounded one
    EXPECT_EQ(qAlpha(image.pixel(5, 30)), 0);           // outside the bounds
    // The limit is half the shorter side: 40 / 2 = 20.
    EXPECT_NEAR(layer->roundedBounds().topLeft.width(), 20, 1e-9);
}

TEST_F(GeneratorLayerPaint, EmptyBoundsAskForNothing) {
    // A zero width is enough to make the bounds empty, even with a height of 40.
    const auto layer = layerOf("gen-empty", QRectF(10, 10, 0, 40), {});
    QImage image(20, 20, QImage::Format_RGBA8888_Premultiplied);
    Canvas canvas(image);
    layer->render(canvas, LayerRenderContext{});
    EXPECT_EQ(bakes, 0);
    EXPECT_FALSE(GeneratorRasterCache::instance().hasAnyRaster());
}

}  // namespace
}  // namespace vd
