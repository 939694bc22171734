// Spotlights through the compositor: the overlay covers the whole document whatever the layer's
// transform, a star cuts an elliptic hole, and below full opacity nothing outside the hole is cut
// off by the layer's offscreen bounds.
#include "engine/compositor/layer_tree_painter.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/spotlight_layer.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <QImage>

#include <cmath>

namespace vd {
namespace {

constexpr int kSide = 200;

std::shared_ptr<SpotlightLayer> spotlightOf(const QRectF& bounds, SpotlightFields fields,
                                            const glm::dmat4& transform = glm::dmat4(1), double opacity = 1) {
    LayerCommon common;
    common.id = "s";
    common.bounds = bounds;
    common.transform = transform;
    common.opacity = opacity;
    return std::make_shared<SpotlightLayer>(std::move(common), fields);
}

QImage painted(const EditorLayer& layer) {
    QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    Canvas canvas(image);
    LayerRenderContext context;
    context.documentWidth = kSide;
    context.documentHeight = kSide;
    paintLayerTree(canvas, layer, QSizeF(kSide, kSide), context);
    return image;
}

SpotlightFields hard(ShapeType shape) {
    SpotlightFields fields;
    fields.shapeType = shape;
    fields.darkness = 1;
    fields.feather = 0;
    return fields;
}

TEST(SpotlightCompositing, ARotatedSpotlightStillCoversEveryCornerOfTheDocument) {
    const glm::dmat4 turned = glm::rotate(glm::translate(glm::dmat4(1), glm::dvec3(100, 100, 0)), 0.6,
                                          glm::dvec3(0, 0, 1)) *
                              glm::translate(glm::dmat4(1), glm::dvec3(-100, -100, 0));
    const QImage image = painted(*spotlightOf(QRectF(70, 70, 60, 60), hard(ShapeType::rectangle), turned));
    for (const QPoint corner : {QPoint(0, 0), QPoint(kSide - 1, 0), QPoint(0, kSide - 1), QPoint(kSide - 1, kSide - 1)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 255) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0);
    SpotlightFields soft = hard(ShapeType::star);
    soft.feather = 14;
    soft.darkness = 0.7;
    soft.overlayColor = 0xFF102040u;
    test::keepForLook(painted(*spotlightOf(QRectF(50, 70, 100, 60), soft, turned, 0.5)), "spotlight_rotated_soft");
}

TEST(SpotlightCompositing, AStarCutsTheEllipseInscribedInItsBounds) {
    const QImage image = painted(*spotlightOf(QRectF(40, 40, 120, 120), hard(ShapeType::star)));
    EXPECT_EQ(qAlpha(image.pixel(100, 100)), 0);
    EXPECT_EQ(qAlpha(image.pixel(100, 42)), 0);   // the ellipse's top reaches the bounds
    EXPECT_EQ(qAlpha(image.pixel(44, 44)), 255);  // its corner lies outside the ellipse
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
}

TEST(SpotlightCompositing, AtHalfOpacityTheOverlayStillReachesTheDocumentEdges) {
    SpotlightFields fields = hard(ShapeType::ellipse);
    fields.darkness = 0.8;
    fields.feather = 4;
    const QImage image = painted(*spotlightOf(QRectF(80, 80, 40, 40), fields, glm::dmat4(1), 0.5));
    for (const QPoint far : {QPoint(0, 0), QPoint(kSide - 1, kSide - 1), QPoint(5, 190)})
        EXPECT_NEAR(qAlpha(image.pixel(far)), 0.8 * 0.5 * 255, 2) << far.x() << "," << far.y();
    EXPECT_LT(qAlpha(image.pixel(100, 100)), 20);  // the feathered hole's centre is nearly clear
}

TEST(SpotlightCompositing, AFeatheredEdgeFallsSmoothlyAcrossTheHolesBorder) {
    SpotlightFields fields = hard(ShapeType::rectangle);
    fields.feather = 10;
    const QImage image = painted(*spotlightOf(QRectF(50, 50, 100, 100), fields));
    int previous = 0;
    for (int x = 20; x <= 100; x += 5) {  // from outside towards the centre, darkness only falls
        const int alpha = qAlpha(image.pixel(x, 100));
        if (x > 20) EXPECT_LE(alpha, previous + 1) << x;
        previous = alpha;
    }
    EXPECT_NEAR(qAlpha(image.pixel(50, 100)), 128, 12);  // half covered on the border
    EXPECT_GE(qAlpha(image.pixel(15, 100)), 250);
    EXPECT_LE(qAlpha(image.pixel(85, 100)), 5);
}

}  // namespace
}  // namespace vd
