// The outer effects painted around a layer's silhouette on a pass canvas: the drop shadow, the
// outer glow (plain or through a contour) and the extrude; the reflection paints as it was
// prepared. Lengths are raster pixels (the effects come scaled); images are premultiplied.
#pragma once

#include "engine/effects/effect_seams.h"
#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vd {

class Canvas;
class ContourLookups;
class FillStyle;

struct OuterPaintInput {
    const QImage& silhouette;  // the body raster for a reflection
    QPointF offset;            // where the silhouette's top-left lies on the pass canvas
    bool srcOverPass = true;   // in a pass of its own the effect paints in source-over
    const QPainterPath* tracedEdge = nullptr;
    double strokeReach = 0;
    QRectF bodyRect;                              // the layer's bounds in raster pixels
    const ContourLookups* contours = nullptr;     // a contoured glow paints nothing without them
    const ReflectionPaint* reflection = nullptr;  // the reflection's prepared paint, when there is one
};

void paintOuter(Canvas& canvas, const LayerEffect& effect, const OuterPaintInput& input);

// The shared shadow and glow: the silhouette (spread by four offset copies) blurred by sigma and
// coloured by the fill over tintRect.
void paintTintedBlur(Canvas& canvas, const QImage& image, QPointF offset, const FillStyle& fill, BlendMode mode,
                     const QRectF& tintRect, double opacity, double sigma, double spread);
void paintExtrude(Canvas& canvas, const ExtrudeEffect& extrude, const QImage& image, QPointF offset, BlendMode mode,
                  const QPainterPath* tracedEdge, double strokeReach);

// The zero offset, then 32 offsets of length r around the circle from +x towards +y; only the
// zero offset when r <= 0.
std::vector<QPointF> dilateShifts(double r);
struct GrownSilhouette {
    QImage image;
    int pad = 0;
};
// The silhouette grown by reach: its copies at dilateShifts, and where those leave gaps (a reach
// beyond about five times the silhouette's thinnest part, as on text) the disc's dilation too.
GrownSilhouette dilatedSilhouette(const QImage& image, double reach);
// The same, only when the copies leave gaps: else drawing the copies gives the picture.
std::optional<GrownSilhouette> gapFilledDilation(const QImage& image, double reach);
GrownSilhouette grownSilhouette(const QImage& image, const QPainterPath& path, double reach);
// The path filled, and when r != 0 stroked 2|r| wide: growing by r > 0, shrinking by -r.
void drawGrownShape(Canvas& canvas, const QPainterPath& path, double r);

}  // namespace vd
