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
    // `scale` below 1: the plane is a stored one drawn at that many pixels per stored pixel. The
    // settings stay in stored pixels and are carried over so that the result is the stored
    // plane's refined alike, drawn: feather and smoothing deviations and the grown or shrunk
    // distance scale, a growth of more than 3 px keeps its round element (along the distance
    // field, by a fraction of a pixel if need be), and edges ramp over at most 32 stored pixels.
    static QByteArray apply(const QByteArray& plane, int width, int height, double feather, int contractExpand = 0,
                            double smooth = 0, double threshold = 50, double scale = 1);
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
// The distance field's growth or shrinkage by any radius, whole or not; edges ramp over the
// input's width, at most maxEdgeWidth.
QByteArray expandContractAlongField(const QByteArray& plane, int width, int height, double radius, bool expand,
                                    double maxEdgeWidth = 32);

// Follows the blurred contour within a band around it; solid areas keep their bytes.
QByteArray smoothMaskEdges(const QByteArray& plane, int width, int height, double smooth, double maxEdgeWidth = 32);

// Outside pixels 1 - distance to the shape, inside pixels the distance to the outside.
std::vector<float> signedInsideField(const QByteArray& plane, int width, int height);

// The exact squared Euclidean distance transform of a field of seeds (0 at sources, large
// elsewhere), columns then rows.
void squaredDistanceTransformInPlace(std::vector<double>& field, int width, int height);

// The width in pixels, 1 to maxWidth, over which the plane's edges ramp from 0 to 255.
double estimateEdgeWidth(const QByteArray& plane, int width, int height, double maxWidth = 32);

}  // namespace vd
