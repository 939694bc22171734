// A reflection's water line cuts the layer's body before any effect is painted: what lies below
// the highest level water line, or below every tilted one, is not shown (the reflection shows it
// mirrored). Lengths are raster pixels; effects come scaled.
#pragma once

#include "layers/effects/layer_effect.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace vd {

struct SubmergePlane {
    double angleRad = 0;
    QPointF pivot;
};

// The smallest water line y among the enabled reflections whose waterline is below 1.
std::optional<double> submergeLineFor(const std::vector<LayerEffect>& effects, const QRectF& boundsRect);
// The rows above cut (a fractional cut leaves a soft last row); 1 x 1 transparent at or below 0.
QImage submergeBody(const QImage& image, double cut);
std::vector<SubmergePlane> submergePlanesFor(const std::vector<LayerEffect>& effects, const QRectF& boundsRect,
                                             double rasterBottom);
QImage submergeBodyByPlanes(const QImage& image, QPointF offset, const std::vector<SubmergePlane>& planes);
// The raster at offset cut by the effects' water lines; the raster itself when none cuts it.
QImage submerge(const QImage& image, QPointF offset, const std::vector<LayerEffect>& effects, const QRectF& boundsRect);

}  // namespace vd
