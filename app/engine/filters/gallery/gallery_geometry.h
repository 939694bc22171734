// The Blur Gallery's pins in image pixels: where a lens pin (iris or tilt-shift) blurs and how
// much, where a spin pin turns, and how strongly the grain returns at a point.
#pragma once

#include <QPointF>

#include <optional>
#include <vector>

namespace vd {

class BlurPin;
struct FilterInput;

// Smoothstep from edge0 to edge1; a step at edge0 when edge1 is not above it.
double rampStep(double edge0, double edge1, double x);

struct GalleryFrame {
    const FilterInput* input = nullptr;
    double shortSide = 0;  // the content's shorter side in image pixels
    double pixelsPerUnit = 1;

    static GalleryFrame of(const FilterInput& input);
    // A point in fractions of the layer, in image pixels.
    QPointF toImage(double x, double y) const;
};

struct LensPinGeometry {
    bool isTilt = false;
    QPointF center;
    QPointF axis;  // unit; angles turn counter-clockwise on screen
    double radiusU = 0, radiusV = 0, exponent = 2, feather = 0, maxBlur = 0, distortion = 0;
    bool symmetric = false;

    // Nothing for a spin pin.
    static std::optional<LensPinGeometry> of(const BlurPin& pin, const GalleryFrame& frame);
    QPointF axisV() const { return {-axis.y(), axis.x()}; }
    // The blur radius in pixels at an image point.
    double radiusAt(QPointF p) const;
};

struct SpinPinGeometry {
    QPointF center;
    QPointF axis;
    double radiusU = 0, radiusV = 0, feather = 0, angleRad = 0;

    // Nothing for an iris or tilt pin.
    static std::optional<SpinPinGeometry> of(const BlurPin& pin, const GalleryFrame& frame);
    QPointF axisV() const { return {-axis.y(), axis.x()}; }
    // The point's elliptical distance from the centre: 1 on the ellipse.
    double rhoAt(QPointF p) const;
};

// 0..1: how blurred the point is by the strongest pin there (blurless pins count nothing).
double galleryNoiseWeight(QPointF p, const std::vector<LensPinGeometry>& lenses,
                          const std::vector<SpinPinGeometry>& spins);

}  // namespace vd
