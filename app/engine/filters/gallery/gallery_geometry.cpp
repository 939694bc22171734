/*
 * Turns pins, given in fractions and degrees, into geometry in image pixels, and evaluates that
 * geometry at single points. The factories share a GalleryFrame, which points at its input and
 * must not outlive it. The point functions feed galleryNoiseWeight, and the bokeh search takes its
 * disc sizes from the lens radius.
 */
#include "engine/filters/gallery/gallery_geometry.h"

#include "engine/filters/model/blur_pin.h"
#include "engine/filters/model/filter_input.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

// Image rows grow downward, so y is negated: 90 degrees gives (0, -1), pointing up.
QPointF axisOf(double degrees) {
    const double theta = degrees * std::numbers::pi / 180;
    return {std::cos(theta), -std::sin(theta)};
}

double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }

}  // namespace

double rampStep(double edge0, double edge1, double x) {
    if (edge1 > edge0) {
        const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
        return t * t * (3 - 2 * t);
    }
    // Equal or reversed edges make a hard step instead of a division by zero; NaN counts as past
    // the edge.
    return (x >= edge0 || std::isnan(x)) ? 1.0 : 0.0;
}

GalleryFrame GalleryFrame::of(const FilterInput& input) {
    // A frame of 800 x 600 at scale 0.5 has a short side of 300, so an rx of 0.2 becomes 60
    // pixels.
    return {&input, std::min(input.frame.width(), input.frame.height()) * input.scale, input.scale};
}

QPointF GalleryFrame::toImage(double x, double y) const { return input->visibleFractionToImage({x, y}); }

std::optional<LensPinGeometry> LensPinGeometry::of(const BlurPin& pin, const GalleryFrame& frame) {
    if (pin.kind() == BlurPinKind::spin) return std::nullopt;
    LensPinGeometry g;
    g.isTilt = pin.kind() == BlurPinKind::tilt;
    g.center = frame.toImage(pin.x(), pin.y());
    g.axis = axisOf(g.isTilt ? pin.angle() : pin.rotation());
    g.radiusU = (g.isTilt ? pin.focus() : pin.rx()) * frame.shortSide;
    g.radiusV = (g.isTilt ? pin.transition() : pin.ry()) * frame.shortSide;
    // Roundness 0 gives 2, an ellipse; 1 gives 10, nearly a rectangle.
    g.exponent = g.isTilt ? 2 : pin.roundness() * 8 + 2;
    g.feather = g.isTilt ? 0 : pin.feather();
    g.maxBlur = pin.blur() * frame.pixelsPerUnit;
    g.distortion = g.isTilt ? pin.distortion() : 0;
    g.symmetric = g.isTilt && pin.symmetric();
    return g;
}

double LensPinGeometry::radiusAt(QPointF p) const {
    const QPointF d = p - center;
    // With focus 100 and transition 50, a point 125 from the centre line, on either side, gets
    // half of maxBlur.
    if (isTilt) return maxBlur * rampStep(radiusU, radiusU + radiusV, std::abs(dot(d, axisV())));
    const double u = std::abs(dot(d, axis)) / radiusU, v = std::abs(dot(d, axisV())) / radiusV;
    // r is 1 on the pin's outline, whatever the exponent; blur starts at feather and is full from
    // there outward.
    const double r = std::pow(std::pow(u, exponent) + std::pow(v, exponent), 1 / exponent);
    return maxBlur * rampStep(feather, 1, r);
}

std::optional<SpinPinGeometry> SpinPinGeometry::of(const BlurPin& pin, const GalleryFrame& frame) {
    if (pin.kind() != BlurPinKind::spin) return std::nullopt;
    return SpinPinGeometry{frame.toImage(pin.x(), pin.y()), axisOf(pin.rotation()), pin.rx() * frame.shortSide,
                           pin.ry() * frame.shortSide, pin.feather(), pin.angle() * std::numbers::pi / 180};
}

double SpinPinGeometry::rhoAt(QPointF p) const {
    const QPointF d = p - center;
    return std::hypot(dot(d, axis) / radiusU, dot(d, axisV()) / radiusV);
}

double galleryNoiseWeight(QPointF p, const std::vector<LensPinGeometry>& lenses,
                          const std::vector<SpinPinGeometry>& spins) {
    double weight = 0;
    for (const LensPinGeometry& lens : lenses)
        if (lens.maxBlur > 0) weight = std::max(weight, lens.radiusAt(p) / lens.maxBlur);
    // A spin blurs inside its outline, so the ramp is inverted: feather 0.3 gives full weight up
    // to 0.7 and none from 1. Taking the maximum keeps overlapping pins from adding up.
    for (const SpinPinGeometry& spin : spins)
        if (spin.angleRad > 0) weight = std::max(weight, 1 - rampStep(1 - spin.feather, 1, spin.rhoAt(p)));
    return std::clamp(weight, 0.0, 1.0);
}

}  // namespace vd
