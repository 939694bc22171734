// The image a filter reads and how its pixels relate to the source units of the content.
#pragma once

#include "engine/filters/model/filter_value.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

namespace vd {

struct FilterInput {
    // The image the filter reads (for a smart filter the content with transparent margins).
    // The input does not own it: whoever made it disposes of it after the run.
    QImage image;
    // Image pixels per source unit.
    double scale = 1.0;
    // The area of the source the image covers; its top-left corner is image pixel (0, 0).
    QRectF sourceRect;
    // The visible part of the layer, in source units; point values are fractions of it.
    QRectF visibleRect;
    // The layer's content frame, in source units.
    QRectF frame;
    // Where the content origin lies in the image, in pixels, when it is known.
    std::optional<QPointF> contentOrigin;

    QPointF sourceToImage(QPointF source) const;
    QPointF visibleFractionToImage(const PointValue& fraction) const;
    // The frame in image pixels, left and top being the smaller coordinates.
    QRectF imageFrame() const;
    // contentOrigin when set, else the image position of the source origin.
    QPointF contentOriginInImage() const;
};

}  // namespace vd
