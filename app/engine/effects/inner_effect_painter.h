// The inner effects painted inside a layer's silhouette (the inner shadow, the inner glow plain or
// through a contour, the satin), the colour overlay, and the contour machinery the contoured
// outer glow shares: amount images, contour masks and the tinted mask painter.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace vd {

class Canvas;
class FillStyle;

// An inner shadow, inner glow or satin.
void paintInner(Canvas& canvas, const LayerEffect& effect, const QImage& silhouette, QPointF offset);
// A colour overlay.
void paintFill(Canvas& canvas, const ColorOverlayEffect& overlay, const QImage& silhouette, QPointF offset);

struct ContourInputs {
    std::optional<QImage> table;
    bool ready = false;
};
// The contour's table (none for none or linear) and whether the contour path can paint now: the
// program loaded and the table built.
ContourInputs contourInputs(const std::optional<EffectContour>& contour, bool antiAliased);
// Opaque grey of the box's size: the silhouette's coverage (spread by four offset copies) blurred
// by sigma.
QImage amountImage(const QImage& silhouette, QPointF offset, const QRectF& box, double sigma, double spread = 0);
std::optional<QImage> contourMask(bool fromEdge, const std::optional<QImage>& table, const QImage& amount, double range,
                                  bool invert);
// The mask at the box's corner coloured by the fill; kept inside clipBody when given.
void paintMaskTinted(Canvas& canvas, const QImage& mask, const QRectF& box, const FillStyle& fill, BlendMode mode,
                     const QRectF& tintRect, double opacity, const QImage* clipBody = nullptr, QPointF clipOffset = {});

}  // namespace vd
