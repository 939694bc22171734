/*
 * Keeps the pins' rest and moved positions with the planes that join them, and handles their
 * comparison, hashing, bounding box and JSON form. A plane stores indices, and one index addresses
 * the same pin in both point lists, so the lists belong together in length and order. Reading JSON
 * enforces this and refuses the whole value on the first bad part; copyWith checks only that new
 * points are finite, leaving lengths and indices to the caller.
 */
#include "layers/perspective_warp/perspective_warp_spec.h"

#include "core/geometry/geometry_hash.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

std::optional<std::vector<QPointF>> pointList(const Json& map, const char* key) {
    const auto it = map.find(key);
    // Coordinates lie flat in pairs, so an odd count cannot be points. An empty array is valid and
    // gives an empty list, which differs from the none returned for a missing key.
    if (it == map.end() || !it->is_array() || it->size() % 2 != 0) return std::nullopt;
    std::vector<QPointF> points;
    points.reserve(it->size() / 2);
    for (size_t i = 0; i < it->size(); i += 2) {
        const std::optional<double> x = finiteNumber((*it)[i]);
        const std::optional<double> y = finiteNumber((*it)[i + 1]);
        // One bad coordinate rejects the list; skipping the point would shift the later ones and
        // make plane indices name other pins.
        if (!x || !y) return std::nullopt;
        points.emplace_back(*x, *y);
    }
    return points;
}

Json flat(const std::vector<QPointF>& points) {
    Json list = Json::array();
    for (const QPointF& p : points) {
        list.push_back(jsonDouble(p.x()));
        list.push_back(jsonDouble(p.y()));
    }
    return list;
}

// Takes the list by value so that a caller's temporary is moved through and not copied.
std::vector<QPointF> finitePoints(std::vector<QPointF> points) {
    for (const QPointF& p : points)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            throw std::invalid_argument("PerspectiveWarpSpec: points must be finite");
    return points;
}

bool samePoints(const std::vector<QPointF>& a, const std::vector<QPointF>& b) {
    // The form with both end iterators also returns false for lists of different length, instead
    // of reading past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), samePoint);
}

}  // namespace

// Corner order counts: the same four pins starting from another corner are a different plane, for
// equality as well.
size_t PwPlane::hash() const {
    size_t h = static_cast<size_t>(topLeft);
    for (int index : {topRight, bottomRight, bottomLeft}) h = hashCombine(h, static_cast<size_t>(index));
    return h;
}

std::string PwPlane::toString() const {
    return "PwPlane(" + std::to_string(topLeft) + ", " + std::to_string(topRight) + ", " + std::to_string(bottomRight) +
           ", " + std::to_string(bottomLeft) + ")";
}

PerspectiveWarpSpec PerspectiveWarpSpec::copyWith(std::optional<std::vector<QPointF>> newRest,
                                                  std::optional<std::vector<QPointF>> newPins,
                                                  std::optional<std::vector<PwPlane>> newPlanes) const {
    // A list that is not given is copied from this spec, without a new check. Replacing only one
    // point list with one of another length breaks the pairing of rest and pins.
    return PerspectiveWarpSpec{newRest ? finitePoints(std::move(*newRest)) : rest,
                               newPins ? finitePoints(std::move(*newPins)) : pins,
                               newPlanes ? std::move(*newPlanes) : planes};
}

QRectF PerspectiveWarpSpec::envelope(const QRectF& rect) const {
    if (pins.empty()) return QRectF(0, 0, 0, 0);
    // Starts from the first pin and not from 0, which would wrongly pull the origin into the box.
    double left = pins[0].x(), right = left, top = pins[0].y(), bottom = top;
    for (const QPointF& p : pins) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    // Fractions are not limited to 0..1, so the box may reach beyond rect. With rect at x 100 and
    // width 200, pins from -0.1 to 1.2 span x 80 to 340.
    return QRectF(QPointF(rect.left() + left * rect.width(), rect.top() + top * rect.height()),
                  QPointF(rect.left() + right * rect.width(), rect.top() + bottom * rect.height()));
}

bool PerspectiveWarpSpec::operator==(const PerspectiveWarpSpec& other) const {
    return samePoints(rest, other.rest) && samePoints(pins, other.pins) && planes == other.planes;
}

size_t PerspectiveWarpSpec::hash() const {
    size_t h = 31;
    for (const QPointF& p : rest) h = hashCombine(h, hashPoint(p));
    // The constants between the lists mark where each ends. Without them, moving the last rest
    // point to the front of the pins would feed the same sequence and give the same hash.
    h = hashCombine(h, 37);
    for (const QPointF& p : pins) h = hashCombine(h, hashPoint(p));
    h = hashCombine(h, 41);
    for (const PwPlane& plane : planes) h = hashCombine(h, plane.hash());
    return h;
}

Json PerspectiveWarpSpec::toJson() const {
    Json planeList = Json::array();
    // The corner order written here is the one fromJson reads back by position.
    for (const PwPlane& plane : planes)
        planeList.push_back(Json::array({plane.topLeft, plane.topRight, plane.bottomRight, plane.bottomLeft}));
    Json json = Json::object();
    json["rest"] = flat(rest);
    json["pins"] = flat(pins);
    json["planes"] = std::move(planeList);
    return json;
}

std::optional<PerspectiveWarpSpec> PerspectiveWarpSpec::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    std::optional<std::vector<QPointF>> rest = pointList(value, "rest");
    std::optional<std::vector<QPointF>> pins = pointList(value, "pins");
    const auto planeList = value.find("planes");
    // All three keys are required, though each list may be empty.
    if (!rest || !pins || planeList == value.end() || !planeList->is_array()) return std::nullopt;
    if (rest->size() != pins->size() || planeList->size() > kMaxPlanes) return std::nullopt;
    std::vector<PwPlane> planes;
    for (const Json& entry : *planeList) {
        if (!entry.is_array() || entry.size() != 4) return std::nullopt;
        std::array<int, 4> indices{};
        for (size_t i = 0; i < 4; ++i) {
            const std::optional<double> number = finiteNumber(entry[i]);
            if (!number) return std::nullopt;
            const double index = std::trunc(*number);
            // The range is tested while the number is still a double, since casting one too large
            // for int is undefined. Truncation comes before the test: with four pins 3.9 becomes 3
            // and passes, -0.5 becomes 0 and passes, and 4 is refused. Without pins no index is
            // valid, so only an empty plane list is accepted.
            if (index < 0 || index >= static_cast<double>(rest->size())) return std::nullopt;
            indices[i] = static_cast<int>(index);
        }
        // Repeated indices are accepted, so a plane may be degenerate, such as [0, 0, 1, 2].
        planes.push_back(PwPlane{indices[0], indices[1], indices[2], indices[3]});
    }
    return PerspectiveWarpSpec{std::move(*rest), std::move(*pins), std::move(planes)};
}

}  // namespace vd
