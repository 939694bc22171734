// Refinement of a mask's alpha plane (width x height bytes, rows top to bottom, 255 shows):
// threshold, grow or shrink by whole pixels, smoothed edges and feathering. Pure functions on
// byte planes, linear in the number of pixels whatever the radius; safe on any thread.
#pragma once

#include <QByteArray>

#include <vector>

namespace vd {

struct ExtendedBox {
    double alpha = 0;  // weight of each end tap
    int radius = 0;
};

struct MaskRefineService {
    // Threshold (percent), then grow (contractExpand > 0) or shrink, smooth, feather (pixels).
    // The input itself when no step applies. Throws std::invalid_argument when the plane does
    // not hold width x height bytes.
    static QByteArray apply(const QByteArray& plane, int width, int height, double feather, int contractExpand = 0,
                            double smooth = 0, double threshold = 50);
};

// The box of radius r with both end taps weighted alpha whose variance is the given one.
ExtendedBox extendedBoxFor(double variance);

// A Gaussian of the variance (the canvas's kernel, so masks feather like shadows blur; above a
// deviation of 16 three 16-bit extended boxes a pass, whose cost does not grow with the radius);
// edges repeat outwards.
QByteArray gaussianBlurMask(const QByteArray& plane, int width, int height, double variance);

// Grows (expand) or shrinks the shown area by radius pixels: a square element up to 3, the
// distance field above, keeping the input's anti-aliasing width.
QByteArray expandContractMask(const QByteArray& plane, int width, int height, int radius, bool expand);

// Follows the blurred contour within a band around it; solid areas keep their bytes.
QByteArray smoothMaskEdges(const QByteArray& plane, int width, int height, double smooth);

// Outside pixels 1 - distance to the shape, inside pixels the distance to the outside.
std::vector<float> signedInsideField(const QByteArray& plane, int width, int height);

// The exact squared Euclidean distance transform of a field of seeds (0 at sources, large
// elsewhere), columns then rows.
void squaredDistanceTransformInPlace(std::vector<double>& field, int width, int height);

// The width in pixels, 1 to 32, over which the plane's edges ramp from 0 to 255.
double estimateEdgeWidth(const QByteArray& plane, int width, int height);

}  // namespace vd
