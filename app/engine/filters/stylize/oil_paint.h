// Oil paint: brush strokes that follow the picture's edges. A background worker computes a flow
// field (stroke direction and how clearly one exists) from a copy of at most 768 pixels a side;
// the oil paint program then paints over the full picture in bands, twice.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>

namespace vd {

struct FilterRunContext;
class FilterValues;

struct OilPaintParams {
    double smoothing = 1;
    double strokeLength = 1;
    double brushSize = 0.5;  // the flow field's Gaussian sigma before reduction
    double bristle = 0;
    bool lighting = false;
    double angle = 0;  // degrees
    double shine = 0;
    double originShiftX = 0;
    double originShiftY = 0;
    double inverseScale = 1;

    // From the seven stored values, the content origin in image pixels and the image pixels per
    // source unit.
    static OilPaintParams from(const FilterValues& values, QPointF origin, double scale);
};

// The longest side of the flow field.
inline constexpr int kOilFlowSide = 768;

// The flow field's size for a picture: reduced to kOilFlowSide on its long side, never enlarged.
QSize oilFlowSize(QSize picture);
// The flow field of premultiplied RGBA bytes: red and green the cos and sin of twice the stroke
// angle, blue the anisotropy, all mapped to 0..255; alpha 255.
QByteArray oilFlowField(const QByteArray& bytes, int width, int height, double sigma);
// The flow field image of a picture and its squares (oilFlowSquares), computed on a background
// worker.
struct OilFlowImages {
    QImage field, squares;
};
Task<OilFlowImages> oilFlowImages(QImage image, double sigma);

Task<QImage> oilPaint(QImage image, OilPaintParams params, const FilterRunContext& context);

}  // namespace vd
