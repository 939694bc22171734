// How a collage layer draws: its background, then each slot's picture cropped into its cell (or
// a grey placeholder, with a plus mark when the slot is empty), or as a tilted instant-photo card
// with a caption in the polaroid layout. Pictures come from the collage slot image cache; painting
// never decodes.
#pragma once

#include "framework/lifetime/subscription.h"

#include <QImage>
#include <QRectF>

#include <optional>

namespace vd {

class Canvas;
class CollageLayer;
struct CollageSlot;

struct PolaroidCard {
    QRectF card;        // the cell made 0.18 of its shorter side taller at the bottom
    QRectF photo;       // the cell inset by 0.06 of its shorter side
    QRectF captionBand; // from the photo's bottom to the card's bottom, across the cell
    double fontSize = 0;
    double captionWidth = 0;  // the cell's width less twice the inset
};
PolaroidCard polaroidCardFor(const QRectF& cell);

struct PlusMark {
    double arm = 0;     // half of each bar
    double stroke = 0;
};
// None when the arms would be 1 unit long or less.
std::optional<PlusMark> plusMarkFor(const QRectF& cell);

// Draws the layer's body in its local coordinates.
void renderCollage(Canvas& canvas, const CollageLayer& layer);

// Installs renderCollage as the collage kind's body painter; the subscription removes it.
[[nodiscard]] Subscription installCollagePainting();

}  // namespace vd
