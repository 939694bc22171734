/*
 * Paints a collage layer: background first, then each cell that has a slot, turned about its own
 * centre. Pictures come from the slot image cache as they stand; nothing is decoded here, and a
 * missing picture shows as a placeholder. A polaroid layout draws cards with captions, while other
 * layouts draw clipped cells with an optional border. The geometry helpers polaroidCardFor and
 * plusMarkFor do no painting, and installCollagePainting hooks renderCollage up as the body
 * painter of the layer kind.
 */
#include "engine/image/collage_slot_image_cache/collage_renderer.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "framework/canvas/paragraph.h"
#include "layers/base/layer_render_context.h"
#include "layers/collage/collage_layer.h"
#include "layers/collage/collage_layout.h"
#include "core/fill/fill_paint.h"
#include "engine/image/collage_slot_image_cache/collage_slot_image_cache.h"

#include <QPainterPath>

#include <algorithm>

namespace vd {
namespace {

constexpr std::uint32_t kPlaceholder = 0xFFE6E6EAu;
constexpr std::uint32_t kPlusColor = 0xFF9A9AA2u;
constexpr std::uint32_t kCardColor = 0xFFFAFAF7u;
constexpr std::uint32_t kCaptionColor = 0xFF3A3A3Au;
constexpr double kCardElevation = 8;

// Tells an empty slot from one whose picture is merely not in the cache: both get the placeholder,
// but the plus mark is for the empty one.
bool hasBytes(const CollageSlot& slot) { return slot.bytes && !slot.bytes->isEmpty(); }

void drawPlusMark(Canvas& canvas, const QRectF& cell) {
    const std::optional<PlusMark> mark = plusMarkFor(cell);
    if (!mark) return;
    Paint paint = Paint::stroke(kPlusColor, mark->stroke);
    paint.strokeCap = StrokeCap::round;
    const QPointF c = cell.center();
    canvas.drawLine(c - QPointF(mark->arm, 0), c + QPointF(mark->arm, 0), paint);
    canvas.drawLine(c - QPointF(0, mark->arm), c + QPointF(0, mark->arm), paint);
}

// The picture cropped into `area`, or the placeholder.
void drawPicture(Canvas& canvas, const QRectF& area, const CollageSlot& slot, const QImage* picture) {
    // Both conditions count: a picture still cached for a slot that has lost its bytes is not
    // drawn.
    if (picture && hasBytes(slot)) {
        const QRectF src =
            collageCropSrc(slot.cropX, slot.cropY, area, picture->height(), picture->width(), slot.cropZoom);
        // Photos are drawn smoothly: nearest sampling shows stair-steps on every scaled photo.
        Paint paint;
        paint.filterQuality = FilterQuality::medium;
        canvas.drawImageRect(*picture, src, area, paint);
        return;
    }
    canvas.drawRect(area, Paint::fill(kPlaceholder));
    if (!hasBytes(slot)) drawPlusMark(canvas, area);
}

void drawCell(Canvas& canvas, const CollageFields& fields, const QRectF& cell, const CollageSlot& slot,
              const QImage* picture) {
    // One path serves as clip and as border outline, so the rounded corners of picture and border
    // agree. The border is stroked after the restore; under the clip, the half of its width
    // outside the cell would be cut off.
    QPainterPath shape;
    if (fields.cornerRadius > 0)
        shape.addRoundedRect(cell, fields.cornerRadius, fields.cornerRadius);
    else
        shape.addRect(cell);
    canvas.save();
    canvas.clipPath(shape);
    drawPicture(canvas, cell, slot, picture);
    canvas.restore();
    if (fields.borderWidth > 0) canvas.drawPath(shape, strokePaintOf(fields.borderFill, cell, fields.borderWidth));
}

void drawCaption(Canvas& canvas, const PolaroidCard& card, const std::string& caption) {
    ParagraphStyle style;
    style.color = kCaptionColor;
    style.alignment = Qt::AlignHCenter;
    style.maxLines = 1;
    style.ellipsis = QStringLiteral("\u2026");
    TextSpan span;
    span.text = QString::fromStdString(caption);
    span.style.fontSize = card.fontSize;
    span.style.color = kCaptionColor;
    Paragraph paragraph(std::move(span), style);
    // The layout has to come before the position is worked out, because centring the line in the
    // band needs the paragraph's height.
    paragraph.layout(card.captionWidth);
    const QPointF topLeft(card.captionBand.center().x() - card.captionWidth / 2,
                          card.captionBand.center().y() - paragraph.height() / 2);
    canvas.drawParagraph(paragraph, topLeft);
}

void drawPolaroidCard(Canvas& canvas, const QRectF& cell, const CollageSlot& slot, const QImage* picture) {
    const PolaroidCard card = polaroidCardFor(cell);
    QPainterPath outline;
    outline.addRect(card.card);
    // The shadow is painted first so that the card covers its inner part. Corner radius and border
    // settings play no part in this layout.
    canvas.drawShadow(outline, 0xFF000000u, kCardElevation, true);
    canvas.drawRect(card.card, Paint::fill(kCardColor));
    canvas.save();
    canvas.clipRect(card.photo);
    drawPicture(canvas, card.photo, slot, picture);
    canvas.restore();
    // A caption of nothing but white space counts as none.
    if (slot.caption && QString::fromStdString(*slot.caption).trimmed().size() > 0)
        drawCaption(canvas, card, *slot.caption);
}

void paintCollageBody(const EditorLayer& layer, Canvas& canvas, const LayerRenderContext&) {
    if (const auto* collage = dynamic_cast<const CollageLayer*>(&layer)) renderCollage(canvas, *collage);
}

}  // namespace

// Measures follow the shorter side of the cell, and the card reaches below the cell to make room
// for the caption. A 100 by 100 cell gives a card 100 wide and 118 high, a photo inset by 6 on
// each side, a caption band from 94 to 118, a font size of 10.08 and a caption width of 88.
PolaroidCard polaroidCardFor(const QRectF& cell) {
    const double s = std::min(cell.width(), cell.height());
    const double inset = 0.06 * s;
    PolaroidCard card;
    card.card = QRectF(cell.topLeft(), QPointF(cell.right(), cell.bottom() + 0.18 * s));
    card.photo = cell.adjusted(inset, inset, -inset, -inset);
    card.captionBand = QRectF(QPointF(cell.left(), card.photo.bottom()), QPointF(cell.right(), card.card.bottom()));
    card.fontSize = 0.42 * card.captionBand.height();
    card.captionWidth = cell.width() - 2 * inset;
    return card;
}

// The arm is 6% of the shorter side, and cells too small for an arm longer than 1 get no mark. A
// side of 100 gives an arm of 6 and a stroke raised from 1.2 to 1.5; a side of 500 gives 30 and a
// stroke cut from 6 to 4.
std::optional<PlusMark> plusMarkFor(const QRectF& cell) {
    const double s = std::min(cell.width(), cell.height());
    const double arm = s * 0.12 / 2;
    if (arm <= 1) return std::nullopt;
    return PlusMark{arm, std::clamp(s * 0.012, 1.5, 4.0)};
}

void renderCollage(Canvas& canvas, const CollageLayer& layer) {
    const CollageFields& fields = layer.fields();
    const QRectF& box = layer.bounds();
    if (!fields.backgroundTransparent) canvas.drawRect(box, fillPaintOf(fields.background, box));
    const std::vector<CollageCell> cells = layer.computeLayout();
    const CollageSlotImageCache& pictures = CollageSlotImageCache::instance();
    // Layout and slot list may differ in length; cells without a slot and slots without a cell are
    // left out.
    const size_t count = std::min(cells.size(), fields.collageSlots.size());
    for (size_t i = 0; i < count; ++i) {
        // This reference is held through the drawing below, which gets just a plain pointer to the
        // picture.
        const CollageSlotImageCache::ImagePtr picture =
            pictures.get(CollageSlotImageCache::keyFor(layer.id(), i));
        const QRectF& cell = cells[i].rect;
        canvas.save();
        if (cells[i].rotation != 0) {
            // Moves the cell's centre to the origin, turns, and moves back, so the drawing code
            // can go on using the unrotated rectangle while clip, picture and border turn
            // together.
            canvas.translate(cell.center().x(), cell.center().y());
            canvas.rotate(cells[i].rotation);
            canvas.translate(-cell.center().x(), -cell.center().y());
        }
        if (fields.layout == CollageLayout::polaroid)
            drawPolaroidCard(canvas, cell, fields.collageSlots[i], picture.get());
        else
            drawCell(canvas, fields, cell, fields.collageSlots[i], picture.get());
        canvas.restore();
    }
}

// The painter stays registered until the returned subscription ends, so the caller has to keep it
// for as long as collages are painted.
Subscription installCollagePainting() {
    setLayerBodyPainter(CollageLayer::kind, &paintCollageBody);
    return Subscription([] { setLayerBodyPainter(CollageLayer::kind, nullptr); });
}

}  // namespace vd
