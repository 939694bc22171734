// The lens of a magnifier: its outline, the exponent of its glass surface, where the glass samples
// the backdrop and the glass program's parameters. Pure functions in the layer's local space.
#pragma once

#include "layers/shape/shape_type.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace vd {

// The outline of a lens filling rect shrunk by inset on every side: an oval for an ellipse or a
// star, a rounded rectangle (radius less the inset, at most half the shorter side) for a
// rectangle; empty when the shrunk rectangle is.
QPainterPath magnifierLensPath(const QRectF& rect, ShapeType shape, double cornerRadius, double inset = 0);

// 2 for an oval, 4 for a sharp rectangle, between them as its corners round.
double magnifierSurfaceExponent(const QRectF& lens, ShapeType shape, double cornerRadius);

// Backdrop texture coordinates: a lens point p samples origin + (p - lens top-left) * scale.
struct MagnifierGlassUv {
    QPointF origin;
    QPointF scale;
};

// backdrop: the image's size; source: the rectangle of it the lens shows, in its pixels.
MagnifierGlassUv magnifierGlassUv(QSizeF backdrop, const QRectF& source, const QRectF& lens);

struct MagnifierGlassParams {
    double dispersion = 0;
    double refraction = 0;
    double edgeHighlight = 0.7;
    double surfaceReach = 0;
};

MagnifierGlassParams magnifierGlassParams(double dispersion, double refraction, double surfaceReach);

}  // namespace vd
