// The collage painter: polaroid card geometry, the empty slot's plus mark, and a
// two-cell collage painted from the slot picture cache.
#include "engine/image/collage_slot_image_cache/collage_renderer.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/collage/collage_layer.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"

#include <gtest/gtest.h>

#include <QImage>

namespace vd {
namespace {

// Checks the collage painter's geometry through its two helper functions, then a whole render by
// sampling pixels. The helpers are pure arithmetic on a cell's rectangle. The render test places a
// ready picture in the shared slot cache before painting, so the slot's bytes need not be a real
// image.
TEST(CollageRenderer, APolaroidCardHangsItsCaptionBandBelowThePhoto) {
    const PolaroidCard card = polaroidCardFor(QRectF(0, 0, 100, 100));
    // The card is 18 taller than its cell, and the photo sits 6 in from the cell's edges. The
    // caption band fills the rest, from 94 to 118, which gives its height of 24.
    EXPECT_EQ(card.card, QRectF(QPointF(0, 0), QPointF(100, 118)));
    EXPECT_EQ(card.photo, QRectF(QPointF(6, 6), QPointF(94, 94)));
    EXPECT_NEAR(card.captionBand.height(), 24, 1e-9);
    EXPECT_NEAR(card.fontSize, 10.08, 1e-9);
    EXPECT_NEAR(card.captionWidth, 88, 1e-9);
}

TEST(CollageRenderer, ThePlusMarkScalesWithTheCellAndVanishesInSmallOnes) {
    const auto mark = [](double side) { return plusMarkFor(QRectF(0, 0, side, side)); };
    ASSERT_TRUE(mark(100));
    // The arm is 6 % of the side, so four times the side gives four times the arm; the stroke
    // grows less, from 1.5 to 4.
    EXPECT_NEAR(mark(100)->arm, 6, 1e-9);
    EXPECT_NEAR(mark(100)->stroke, 1.5, 1e-9);
    ASSERT_TRUE(mark(400));
    EXPECT_NEAR(mark(400)->arm, 24, 1e-9);
    EXPECT_NEAR(mark(400)->stroke, 4, 1e-9);
    // A small cell gives an empty optional, so callers have to test the result before reading it.
    EXPECT_FALSE(mark(16));
}

TEST(CollageRenderer, PaintsDecodedPicturesAndPlaceholdersInTheirCells) {
    LayerCommon common;
    common.id = "c";
    // 212 holds two cells of 100 with a gap of 12: x = 50 is the middle of the first cell, 106 of
    // the gap and 162 of the second cell.
    common.bounds = QRectF(0, 0, 212, 100);
    CollageFields fields;
    fields.layout = CollageLayout::horizontal;
    fields.background = FillStyle(SolidFill{0xFF102030u});
    // The second slot is left as constructed, without bytes, and so is the empty one.
    fields.collageSlots = {CollageSlot{std::make_shared<const QByteArray>("png"), 2, 1}, CollageSlot{}};
    const auto layer = std::make_shared<CollageLayer>(std::move(common), fields);
    QImage picture(40, 20, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(200, 30, 30));
    CollageSlotImageCache& cache = CollageSlotImageCache::instance();
    // Id and index must match the layer's own, or the first cell would not find its picture.
    cache.put("c", 0, std::make_shared<const QImage>(picture), fields.collageSlots[0].bytes);

    const Subscription painting = installCollagePainting();
    QImage image(212, 100, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    Canvas canvas(image);
    layer->render(canvas, LayerRenderContext{});
    // The checks below read only the painted image, so the shared cache can be emptied first.
    cache.clear();
    EXPECT_EQ(image.pixel(50, 50), qRgb(200, 30, 30));    // the picture fills the first cell
    EXPECT_EQ(image.pixel(106, 50), qRgb(0x10, 0x20, 0x30));  // the gap shows the background
    // This probe is 32 left of the cell's centre, well outside the mark's arm of 6.
    EXPECT_EQ(image.pixel(130, 20), 0xFFE6E6EAu);            // the empty slot's placeholder
    EXPECT_NE(image.pixel(162, 50), 0xFFE6E6EAu);            // with its plus mark at the centre
}

}  // namespace
}  // namespace vd
