// The deformation source raster: its size, margin and inner rectangle, and the area it covers.
#include "deform_test_support.h"

#include "layers/image/image_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "engine/deform/body_raster.h"
#include "engine/smart_object/smart_object_raster_cache.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

LayerPtr imageLayer(const QRectF& bounds, int sourceWidth, int sourceHeight) {
    LayerCommon common;
    common.id = "image";
    common.bounds = bounds;
    ImageLayerFields fields;
    fields.sourceWidth = sourceWidth;
    fields.sourceHeight = sourceHeight;
    return std::make_shared<ImageLayer>(std::move(common), QByteArray("bytes"), fields);
}

// A smart object 100 x 50 units wide over a source of 800 x 400 whose content raster exists:
// deformed, it must stay as sharp as it paints undeformed.
LayerPtr bakedSmartObject() {
    LayerCommon common;
    common.id = "smart";
    common.bounds = QRectF(0, 0, 100, 50);
    SmartObjectFields fields;
    fields.source.size = QSizeF(800, 400);
    auto layer = std::make_shared<const SmartObjectLayer>(std::move(common), fields);
    auto raster = std::make_shared<const QImage>(800, 400, QImage::Format_RGBA8888_Premultiplied);
    SmartObjectRasterCache::instance().put("smart", raster, fields.source);
    return layer;
}

TEST(BodyRaster, SizeFollowsTheNativeScaleTheCapAndRounding) {
    struct Case {
        const char* name;
        LayerPtr layer;
        QRectF rect;
        std::optional<QSize> size;
    };
    const Case cases[] = {
        {"picture at its own resolution", imageLayer(QRectF(0, 0, 100, 50), 2000, 1000), QRectF(0, 0, 100, 50),
         QSize(2004, 1004)},
        {"smart object at its content's resolution", bakedSmartObject(), QRectF(0, 0, 100, 50), QSize(804, 404)},
        {"long shape capped", std::make_shared<test::DeformedLayer>(QRectF(0, 0, 10000, 10), QImage()),
         QRectF(0, 0, 10000, 10), QSize(4096, 8)},
        {"thin rounds to nothing", std::make_shared<test::DeformedLayer>(QRectF(0, 0, 100, 0.2), QImage()),
         QRectF(0, 0, 100, 0.2), std::nullopt},
        {"thin rounds to one row", std::make_shared<test::DeformedLayer>(QRectF(0, 0, 100, 0.25), QImage()),
         QRectF(0, 0, 100, 0.25), QSize(204, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> raster = rasterizeDeformationSource(*c.layer, c.rect, [](Canvas&) {});
        ASSERT_EQ(raster.has_value(), c.size.has_value());
        if (!raster) continue;
        EXPECT_EQ(raster->size(), *c.size);
        EXPECT_EQ(rasterInnerRect(*raster), QRectF(2, 2, c.size->width() - 4, c.size->height() - 4));
    }
    SmartObjectRasterCache::instance().remove("smart");
}

TEST(BodyRaster, TheBodyFillsTheInnerRectangleAndTheMarginStaysClear) {
    const test::DeformedLayer layer(QRectF(10, 20, 30, 10), QImage());
    const std::optional<QImage> raster =
        rasterizeDeformationSource(layer, layer.bounds(), [&](Canvas& canvas) {
            // Paints well past its bounds: the margin must still read as transparent.
            canvas.drawRect(QRectF(0, 0, 100, 100), Paint::fill(0xFFFF0000u));
        });
    ASSERT_TRUE(raster);
    ASSERT_EQ(raster->size(), QSize(64, 24));
    EXPECT_EQ(raster->pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(raster->pixelColor(62, 22).alpha(), 0);
    EXPECT_EQ(raster->pixelColor(2, 2).alpha(), 255);
    EXPECT_EQ(raster->pixelColor(61, 21).alpha(), 255);
}

TEST(BodyRaster, SourceRectangleGrowsByInnerDeformationsOnly) {
    const QRectF bounds(0, 0, 100, 50);
    test::Deformations withPlanes;
    withPlanes.perspective = PerspectiveWarpSpec{{{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                                 {{-0.5, 0}, {1, 0}, {1, 1.5}, {0, 1}},
                                                 {PwPlane{0, 1, 2, 3}}};
    test::Deformations noPlanes = withPlanes;
    noPlanes.perspective->planes.clear();
    test::Deformations identityQuad;
    identityQuad.quad = DistortQuad{};
    test::Deformations surface;
    surface.surface = std::make_shared<SurfaceMeshGrid>(1, 1, std::vector<float>{-10, -5, 120, 0, 0, 60, 100, 50});
    EXPECT_EQ(deformationSourceRect(test::DeformedLayer(bounds, QImage(), withPlanes)), QRectF(-50, 0, 150, 75));
    EXPECT_EQ(deformationSourceRect(test::DeformedLayer(bounds, QImage(), noPlanes)), bounds);
    EXPECT_EQ(deformationSourceRect(test::DeformedLayer(bounds, QImage(), identityQuad)), bounds);
    EXPECT_EQ(deformationSourceRect(test::DeformedLayer(bounds, QImage(), surface)), QRectF(-10, -5, 130, 65));
}

}  // namespace
}  // namespace vd
