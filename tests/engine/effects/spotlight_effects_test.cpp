// A spotlight with effects: its body is the whole document outside the hole, so its effects
// reach every corner of the document, not only the hole's bounds, and a document of another size
// is drawn anew rather than from the pass images of the first.
#include "engine/effects/effect_support.h"
#include "engine/effects/layer_effect_cache.h"

#include "layers/overlay/spotlight_layer.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

std::shared_ptr<SpotlightLayer> overlaidSpotlight() {
    LayerCommon common;
    common.id = "spot";
    common.bounds = QRectF(40, 30, 40, 30);
    common.effects = {LayerEffect(ColorOverlayEffect{.fillStyle = SolidFill{0xFFD02020u}})};
    SpotlightFields fields;
    fields.shapeType = ShapeType::rectangle;
    fields.darkness = 1;
    fields.feather = 0;
    return std::make_shared<SpotlightLayer>(std::move(common), fields);
}

QImage drawnOver(const EditorLayer& layer, QSize document) {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    QImage image = test::blank(document.width(), document.height());
    Canvas canvas(image);
    LayerRenderContext context;
    context.documentWidth = document.width();
    context.documentHeight = document.height();
    renderWithEffects(canvas, EffectRenderRequest{.layer = layer, .context = context});
    return image;
}

TEST(SpotlightEffects, TheOverlayColoursTheWholeDocumentOutsideTheHole) {
    LayerEffectCache::instance().clear();
    const auto spotlight = overlaidSpotlight();
    for (const QSize document : {QSize(120, 90), QSize(200, 150)}) {
        const QImage image = drawnOver(*spotlight, document);
        const int right = document.width() - 1, bottom = document.height() - 1;
        for (const QPoint at : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
            const QRgb pixel = image.pixel(at);
            EXPECT_EQ(qAlpha(pixel), 255) << document.width() << " wide, at " << at.x() << "," << at.y();
            EXPECT_NEAR(qRed(pixel), 0xD0, 2) << document.width() << " wide, at " << at.x() << "," << at.y();
        }
        EXPECT_EQ(qAlpha(image.pixel(60, 45)), 0) << "the hole stays clear";
    }
    LayerEffectCache::instance().clear();
}

}  // namespace
}  // namespace vd
