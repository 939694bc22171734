// Runs an ImageFilter tree over device-space pixels.
#pragma once

#include "framework/canvas/image_filter.h"

#include <QImage>
#include <QPoint>
#include <QTransform>

namespace vd::kernels {

struct PlacedImage {
    QImage image;   // Format_RGBA8888_Premultiplied
    QPoint origin;  // device position of the top-left pixel
};

// Device pixels by which the filter may move content (how far outside the visible area the
// input matters); -1 when unbounded (a transform).
int imageFilterReach(const ImageFilter& filter, const QTransform& ctm);

// Applies filter to input; ctm maps the filter's local units to device pixels.
PlacedImage applyImageFilter(const ImageFilter& filter, PlacedImage input, const QTransform& ctm);

// The lengths of the device images of the local x and y unit vectors.
double axisScaleX(const QTransform& ctm);
double axisScaleY(const QTransform& ctm);

}  // namespace vd::kernels
