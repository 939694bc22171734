// Every collage layout painted with pictures, an empty slot and captions, kept side by side to
// be looked at; each layout covers its cells with the slots' pictures.
#include "engine/image/collage_slot_image_cache/collage_renderer.h"

#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/collage/collage_layer.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"
#include "support/keep_for_look.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace vd {
namespace {

// Paints five collage layouts side by side on one sheet, each with three pictures, one empty slot
// and a caption on the first slot. The pictures go straight into the shared slot cache under the
// layer's id before the layer renders, so nothing is decoded from the slots' bytes. One pixel in
// each layout's first cell is then compared with the first picture's colour, and the sheet is kept
// for the eye.
constexpr int kSide = 240;

// A white ellipse over the middle half leaves the corners in the plain colour, which the pixel
// check below relies on.
QImage pictureOf(QColor colour, int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    image.fill(colour);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.5));
    return image;
}

TEST(CollageLooks, EveryLayoutWithPicturesPlaceholdersAndCaptions) {
    // Held to the end of the test, so that the painter stays installed for all the renders.
    const Subscription painting = installCollagePainting();
    CollageSlotImageCache& cache = CollageSlotImageCache::instance();
    const QColor colours[] = {QColor(220, 60, 60), QColor(60, 140, 220), QColor(60, 180, 90), QColor(230, 170, 40)};
    const QSize sizes[] = {QSize(400, 300), QSize(300, 400), QSize(300, 300), QSize(500, 200)};
    const CollageLayout layouts[] = {CollageLayout::horizontal, CollageLayout::vertical, CollageLayout::grid,
                                     CollageLayout::mosaic, CollageLayout::polaroid};
    QImage sheet(kSide * 5, kSide, QImage::Format_RGBA8888_Premultiplied);
    sheet.fill(QColor(60, 66, 80));
    Canvas canvas(sheet);
    for (int l = 0; l < 5; ++l) {
        LayerCommon common;
        // The cache goes by layer id and slot index, so each layout needs an id of its own.
        common.id = "look" + std::to_string(l);
        // Each layout has a 240 wide square with 10 free on every side: the third one starts at x
        // = 490 and is 220 wide.
        common.bounds = QRectF(l * kSide + 10, 10, kSide - 20, kSide - 20);
        CollageFields fields;
        fields.layout = layouts[l];
        fields.spacing = 8;
        fields.outerMargin = 8;
        fields.cornerRadius = 10;
        fields.borderWidth = 2;
        fields.polaroidSeed = 1;
        for (int i = 0; i < 4; ++i) {
            // The last slot has empty bytes and counts as the empty one although it states a size.
            // The text in the others is no real picture; what is drawn comes from the cache.
            CollageSlot slot{std::make_shared<const QByteArray>(i == 3 ? QByteArray() : QByteArray("png")),
                             sizes[i].width(), sizes[i].height()};
            slot.caption = i == 0 ? std::optional<std::string>("A summer's evening by the harbour") : std::nullopt;
            fields.collageSlots.push_back(slot);
        }
        // The fields are copied, not moved, because their slots' bytes are needed again for the
        // cache.
        const auto layer = std::make_shared<CollageLayer>(std::move(common), fields);
        // Only the three filled slots are put, and before the render, which draws what the cache
        // holds at that moment.
        for (int i = 0; i < 3; ++i)
            cache.put(layer->id(), size_t(i),
                      std::make_shared<const QImage>(pictureOf(colours[i], sizes[i].width(), sizes[i].height())),
                      fields.collageSlots[size_t(i)].bytes);
        layer->render(canvas, LayerRenderContext{});
        // The first cell shows the first picture's colour somewhere near its corner.
        const QRectF first = layer->computeLayout().front().rect;
        // A fifth of the way in is clear of the rounded corner and border but still outside the
        // white ellipse, which begins a quarter in.
        const QPoint near = (first.topLeft() + QPointF(first.width() * 0.2, first.height() * 0.2)).toPoint();
        // The mask drops alpha, so only red, green and blue are compared.
        EXPECT_EQ(QColor(sheet.pixel(near)).rgb() & 0xFFFFFF, colours[0].rgb() & 0xFFFFFF) << "layout " << l;
    }
    // Cleared after the last layout, as the cache outlives this test.
    cache.clear();
    test::keepForLook(sheet, "collage_layouts");
}

}  // namespace
}  // namespace vd
