/*
 * Implements the gradient fill: copying, comparison, JSON, painting and colour sampling. Painting
 * and sampling are two routes over the same geometry: toPlatformGradient places the gradient in a
 * real box for the canvas, while tAt works out the position along the gradient for one point and
 * sampleAt turns that into a colour. A change to the geometry in one must be repeated in the
 * other, or sampled colours drift from painted ones.
 */
#include "core/fill/gradient_fill.h"

#include "core/geometry/geometry_hash.h"
#include "framework/values/argb.h"
#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/fill/json_fields.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

// The canvas needs at least one colour; a fill without stops paints nothing.
void splitStops(const std::vector<GradientStop>& stops, std::vector<uint32_t>& colors, std::vector<double>& positions) {
    // Appends to both lists, so they must arrive empty; they stay the same length, one position
    // for each colour.
    for (const GradientStop& stop : stops) {
        colors.push_back(stop.color);
        positions.push_back(stop.position);
    }
    if (colors.empty()) {
        colors = {0x00000000u, 0x00000000u};
        positions = {0.0, 1.0};
    }
}

uint32_t colorAt(const std::vector<GradientStop>& stops, double t) {
    // Needs at least one stop and positions in ascending order. Anything before the first stop or
    // after the last takes that end's colour.
    if (t <= stops.front().position) return stops.front().color;
    if (t >= stops.back().position) return stops.back().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        // Finds the first stop at or beyond t and blends from the one before it. With stops at 0,
        // 0.5 and 1, t = 0.75 stops at the third and blends halfway. Two stops at the same
        // position make a hard edge: t exactly there gives the first one's colour, anything above
        // starts from the second.
        if (stops[i].position < t) continue;
        const double span = stops[i].position - stops[i - 1].position;
        if (span <= 0) return stops[i].color;
        return lerpArgb(stops[i - 1].color, stops[i].color, (t - stops[i - 1].position) / span);
    }
    return stops.back().color;
}

GradientType readGradientType(const Json& json) {
    const auto it = json.find("gradientType");
    if (it == json.end() || !it->is_string()) throw LayerTypeError("FillStyle: \"gradientType\" must be a string");
    const std::string name = it->get<std::string>();
    const std::optional<GradientType> type = gradientTypeFromName(name);
    // An unknown name is an argument error, while a missing or non-string member is a type error.
    if (!type) throw LayerArgumentError("FillStyle: unknown gradient type \"" + name + "\"");
    return *type;
}

std::vector<GradientStop> readStops(const Json& json) {
    const auto it = json.find("stops");
    if (it == json.end() || !it->is_array()) throw LayerTypeError("FillStyle: \"stops\" must be a list");
    std::vector<GradientStop> stops;
    stops.reserve(it->size());
    // An empty list is accepted and gives a fill without stops; a stop that fails to parse
    // abandons the whole read.
    for (const Json& stop : *it) stops.push_back(GradientStop::fromJson(stop));
    return stops;
}

}  // namespace

GradientFill GradientFill::copyWith(std::optional<GradientType> newType,
                                    std::optional<std::vector<GradientStop>> newStops, std::optional<double> newAngle,
                                    std::optional<QPointF> newCenter, std::optional<double> newRadius) const {
    using fill_json::requireFinite;
    // Only newly passed numbers go through requireFinite, labelled with their JSON member names;
    // kept ones are copied unchecked.
    const QPointF centre =
        newCenter ? QPointF(requireFinite(newCenter->x(), "centerX"), requireFinite(newCenter->y(), "centerY"))
                  : center;
    return GradientFill{newType.value_or(type), newStops ? std::move(*newStops) : stops,
                        newAngle ? requireFinite(*newAngle, "angle") : angle, centre,
                        newRadius ? requireFinite(*newRadius, "radius") : radius};
}

bool GradientFill::operator==(const GradientFill& other) const {
    return type == other.type && angle == other.angle && samePoint(center, other.center) && radius == other.radius &&
           stops == other.stops;
}

size_t GradientFill::hash() const {
    size_t h = std::hash<int>{}(static_cast<int>(type));
    h = hashCombine(h, hashDouble(angle));
    h = hashCombine(h, hashPoint(center));
    h = hashCombine(h, hashDouble(radius));
    // Stops are folded in order, so the same colours in another order are a different fill.
    for (const GradientStop& stop : stops) h = hashCombine(h, stop.hash());
    return h;
}

Json GradientFill::toJson() const {
    Json list = Json::array();
    for (const GradientStop& stop : stops) list.push_back(stop.toJson());
    Json json = Json::object();
    json["type"] = "gradient";
    json["gradientType"] = std::string(gradientTypeName(type));
    json["stops"] = std::move(list);
    json["angle"] = jsonDouble(angle);
    json["centerX"] = jsonDouble(center.x());
    json["centerY"] = jsonDouble(center.y());
    json["radius"] = jsonDouble(radius);
    return json;
}

GradientFill GradientFill::fromJson(const Json& json) {
    fill_json::requireMap(json, "a fill");
    const GradientType type = readGradientType(json);
    std::vector<GradientStop> stops = readStops(json);
    // A default-built fill supplies any of the four numbers that is absent, so the defaults live
    // in one place. The gradient type and the stops have no default.
    const GradientFill defaults;
    using fill_json::optionalNumber;
    return GradientFill{type, std::move(stops), optionalNumber(json, "angle").value_or(defaults.angle),
                        QPointF(optionalNumber(json, "centerX").value_or(defaults.center.x()),
                                optionalNumber(json, "centerY").value_or(defaults.center.y())),
                        optionalNumber(json, "radius").value_or(defaults.radius)};
}

Shader GradientFill::toPlatformGradient(const QRectF& box) const {
    std::vector<uint32_t> colors;
    std::vector<double> positions;
    splitStops(stops, colors, positions);
    // The centre is stored as fractions of the box: x = 0.25 in a box 300 wide starting at 10
    // lands at 85.
    const QPointF centre(box.left() + center.x() * box.width(), box.top() + center.y() * box.height());
    switch (type) {
        case GradientType::linear: {
            const QPointF middle = box.center();
            const QPointF half(box.width() / 2, box.height() / 2);
            // Gives a point on the ellipse inscribed in the box. Start and end are half a turn
            // apart, so the line always passes through the middle: in a 200 x 100 box at the
            // origin, angle 0 runs from (200, 50) to (0, 50).
            auto alignment = [&](double a) {
                return QPointF(middle.x() + std::cos(a) * half.x(), middle.y() + std::sin(a) * half.y());
            };
            return Shader::linearGradient(alignment(angle), alignment(angle + std::numbers::pi), std::move(colors),
                                          std::move(positions));
        }
        case GradientType::radial:
            // The radius is a fraction of the shorter side, so 0.5 in a 200 x 100 box is 50.
            return Shader::radialGradient(centre, radius * std::min(box.width(), box.height()), std::move(colors),
                                          std::move(positions));
        case GradientType::sweep:
            return Shader::sweepGradient(centre, std::move(colors), std::move(positions));
    }
    return Shader::linearGradient(box.topLeft(), box.bottomRight(), std::move(colors), std::move(positions));
}

// The point is in fractions of the box and aspect is its width over its height. Scaling x by
// aspect measures both axes in box heights, so distances and angles match the painted box. The
// result may fall outside 0 to 1; colorAt handles that.
std::optional<double> GradientFill::tAt(QPointF point, double aspect) const {
    const double px = point.x() * aspect;
    const double py = point.y();
    switch (type) {
        case GradientType::linear: {
            const double sx = (std::cos(angle) + 1) / 2 * aspect;
            const double sy = (std::sin(angle) + 1) / 2;
            const double dx = (std::cos(angle + std::numbers::pi) + 1) / 2 * aspect - sx;
            const double dy = (std::sin(angle + std::numbers::pi) + 1) / 2 - sy;
            const double lengthSquared = dx * dx + dy * dy;
            if (lengthSquared == 0) return std::nullopt;
            // Projects the point onto the line from start to end. At a quarter-turn angle and
            // aspect 1 the line goes from (0.5, 1) to (0.5, 0), so a point at y = 0.25 gives 0.75.
            return ((px - sx) * dx + (py - sy) * dy) / lengthSquared;
        }
        case GradientType::radial: {
            const double r = radius * std::min(aspect, 1.0);
            // Written as a negation so that a NaN radius is turned away along with zero and
            // negative ones.
            if (!(r > 0)) return std::nullopt;
            return std::hypot(px - center.x() * aspect, py - center.y()) / r;
        }
        case GradientType::sweep: {
            double a = std::atan2(py - center.y(), (point.x() - center.x()) * aspect);
            // atan2 gives negative angles above the centre; adding a full turn makes t run
            // clockwise from the right: straight below is 0.25, straight above 0.75.
            if (a < 0) a += 2 * std::numbers::pi;
            return a / (2 * std::numbers::pi);
        }
    }
    return std::nullopt;
}

uint32_t GradientFill::sampleAt(QPointF point) const {
    // The early returns keep colorAt from seeing an empty list, whose front and back it would
    // read.
    if (stops.empty()) return 0x00000000u;
    if (stops.size() == 1) return stops.front().color;
    const std::optional<double> t = tAt(point, 1.0);
    // With no usable radius every point counts as beyond the circle, hence the last colour; a
    // linear gradient of zero length takes the first.
    if (!t) return type == GradientType::radial ? stops.back().color : stops.front().color;
    return colorAt(stops, *t);
}

}  // namespace vd
