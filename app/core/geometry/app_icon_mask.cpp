/*
 * Builds the same five icon outlines in two forms: a painter path inside a rectangle, and SVG path
 * text for a square that can be inset. Both forms share the radius and smoothness constants, and
 * both squircles come from squircleOutline, so a change to either must keep the two in step. In
 * the text form the inset is taken off the corner radius as well, which keeps an inner outline
 * parallel to the outer one.
 */
#include "core/geometry/app_icon_mask.h"

#include "core/geometry/path_shapes.h"
#include "core/geometry/squircle_outline.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace vd {
namespace {

constexpr double kSquircleRadius = 0.2237;
constexpr double kSquircleSmoothness = 0.6;
constexpr double kRoundedRectRadius = 0.225;

// Also true for a negative width or height, so the shortest side used afterwards is positive.
bool isEmptyRect(const QRectF& rect) {
    return rect.left() >= rect.right() || rect.top() >= rect.bottom();
}

double shortestSide(const QRectF& rect) {
    return std::min(rect.width(), rect.height());
}

// The lower bound wins when the range is empty (an inset past the middle).
double clampLow(double value, double low, double high) {
    // With value -5, low 0 and high -3 the result is 0, where std::clamp would be undefined for
    // such bounds.
    return std::max(low, std::min(value, high));
}

std::string n(double value) {
    return formatSvgNumber(value);
}

// "A r r 0 0 1 x y": a quarter corner turning clockwise.
std::string cornerArc(double radius, double x, double y) {
    return "A" + n(radius) + " " + n(radius) + " 0 0 1 " + n(x) + " " + n(y);
}

std::string squircleSvg(double side, double inset) {
    const double inner = side - 2 * inset;
    // An inset of half the side or more leaves no area; the text is then a valid path that draws
    // nothing.
    if (inner <= 0) return "M0 0 Z";
    // Side 100 with inset 10 gives an inner square of 80 and a radius of 22.37 - 10 = 12.37.
    const double radius = clampLow(kSquircleRadius * side - inset, 0.0, inner / 2);
    return svgFromOutline(squircleOutline(QRectF(inset, inset, inner, inner), radius, kSquircleSmoothness));
}

std::string circleSvg(double side, double inset) {
    const double e = side / 2;
    const double r = clampLow(e - inset, 0.0, e);
    // Two half circles, because an SVG arc that ends where it starts draws nothing. Side 100 with
    // inset 10 runs from (10, 50) to (90, 50) and back, radius 40.
    const std::string arc = "A" + n(r) + " " + n(r) + " 0 1 0 ";
    return "M" + n(e - r) + " " + n(e) + " " + arc + n(e + r) + " " + n(e) + " " + arc + n(e - r) + " " + n(e) + " Z";
}

std::string roundedRectSvg(double side, double inset) {
    const double z = side, c = inset;
    // Side 100 with inset 10 gives radius 12.5, so the top edge runs from x 22.5 to 77.5. From an
    // inset of 22.5 on, the corners are square.
    const double r = clampLow(kRoundedRectRadius * z - c, 0.0, z / 2);
    return "M" + n(c + r) + " " + n(c) + " H" + n(z - c - r) + " " + cornerArc(r, z - c, c + r) + " V" + n(z - c - r) +
           " " + cornerArc(r, z - c - r, z - c) + " H" + n(c + r) + " " + cornerArc(r, c, z - c - r) + " V" + n(c + r) +
           " " + cornerArc(r, c + r, c) + " Z";
}

std::string teardropSvg(double side, double inset) {
    const double z = side, c = inset;
    const double r = clampLow(z / 2 - c, 0.0, (z - 2 * c) / 2);
    // The right edge runs on to the bottom without an arc, which leaves the bottom-right corner
    // square; the other three are quarter circles.
    return "M" + n(c + r) + " " + n(c) + " H" + n(z - c - r) + " " + cornerArc(r, z - c, c + r) + " V" + n(z - c) +
           " H" + n(c + r) + " " + cornerArc(r, c, z - c - r) + " V" + n(c + r) + " " + cornerArc(r, c + r, c) + " Z";
}

std::string fullBleedSvg(double side, double inset) {
    return "M" + n(inset) + " " + n(inset) + " H" + n(side - inset) + " V" + n(side - inset) + " H" + n(inset) + " Z";
}

}  // namespace

std::string appIconMaskKindText(AppIconMaskKind kind) {
    // Indexed by the enum's value, so the names must keep the enum's order and a new kind needs
    // its name here.
    static constexpr std::array<std::string_view, 5> kNames{"squircle", "circle", "roundedRect", "teardrop",
                                                            "fullBleed"};
    return "AppIconMaskKind." + std::string(kNames[static_cast<size_t>(kind)]);
}

QPainterPath appIconMaskPath(const QRectF& rect, AppIconMaskKind kind) {
    QPainterPath path;
    if (isEmptyRect(rect)) return path;
    const double s = shortestSide(rect);
    switch (kind) {
        case AppIconMaskKind::squircle:
            return pathFromOutline(squircleOutline(rect, kSquircleRadius * s, kSquircleSmoothness));
        case AppIconMaskKind::circle:
            // The oval fills the whole rectangle, while the other rounded kinds take their radius
            // from the shortest side.
            addOval(path, rect);
            break;
        case AppIconMaskKind::roundedRect:
            addRoundedRect(path, rect, kRoundedRectRadius * s);
            break;
        case AppIconMaskKind::teardrop:
            addRoundedRect(path, rect, CornerRadii{s / 2, s / 2, 0, s / 2});
            break;
        case AppIconMaskKind::fullBleed:
            path.addRect(rect);
            break;
    }
    return path;
}

QPainterPath appIconSquirclePath(const QRectF& rect, double smoothness, double radiusFraction) {
    if (isEmptyRect(rect)) return QPainterPath();
    return pathFromOutline(squircleOutline(rect, radiusFraction * shortestSide(rect), smoothness));
}

std::string appIconMaskSvgPathD(AppIconMaskKind kind, double side, double inset) {
    switch (kind) {
        case AppIconMaskKind::squircle:
            return squircleSvg(side, inset);
        case AppIconMaskKind::circle:
            return circleSvg(side, inset);
        case AppIconMaskKind::roundedRect:
            return roundedRectSvg(side, inset);
        case AppIconMaskKind::teardrop:
            return teardropSvg(side, inset);
        case AppIconMaskKind::fullBleed:
            return fullBleedSvg(side, inset);
    }
    // Reached only by a value outside the enum, since each case returns.
    return {};
}

}  // namespace vd
