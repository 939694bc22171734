#include "core/geometry/path_anchor.h"

#include "core/geometry/geometry_hash.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace vd {
namespace {

bool sameHandle(const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || samePoint(*a, *b);
}

bool present(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && !it->is_null();
}

double coordinate(const Json& map, const char* key) {
    const auto it = map.find(key);
    const std::optional<double> number = it == map.end() ? std::nullopt : finiteNumber(*it);
    if (!number) throw std::invalid_argument(std::string("PathAnchor: \"") + key + "\" must be a number");
    return *number;
}

QPointF finitePoint(QPointF p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        throw std::invalid_argument("PathAnchor: coordinates must be finite");
    return p;
}

std::optional<QPointF> finiteHandle(std::optional<QPointF> p) {
    if (p) finitePoint(*p);
    return p;
}

std::optional<QPointF> handle(const Json& map, const char* xKey, const char* yKey) {
    if (!present(map, xKey) || !present(map, yKey)) return std::nullopt;
    return QPointF(coordinate(map, xKey), coordinate(map, yKey));
}

}  // namespace

PathAnchor PathAnchor::copyWith(std::optional<QPointF> newPoint, std::optional<QPointF> newIn,
                                std::optional<QPointF> newOut, std::optional<bool> newMirror, bool clearInHandle,
                                bool clearOutHandle) const {
    return PathAnchor{newPoint ? finitePoint(*newPoint) : point,
                      clearInHandle ? std::nullopt : (newIn ? finiteHandle(newIn) : inHandle),
                      clearOutHandle ? std::nullopt : (newOut ? finiteHandle(newOut) : outHandle),
                      newMirror.value_or(mirror)};
}

bool PathAnchor::operator==(const PathAnchor& other) const {
    return samePoint(point, other.point) && sameHandle(inHandle, other.inHandle) &&
           sameHandle(outHandle, other.outHandle) && mirror == other.mirror;
}

size_t PathAnchor::hash() const {
    size_t h = hashPoint(point);
    h = hashCombine(h, inHandle ? hashPoint(*inHandle) : 1);
    h = hashCombine(h, outHandle ? hashPoint(*outHandle) : 2);
    return hashCombine(h, mirror ? 3 : 4);
}

Json PathAnchor::toJson() const {
    Json json = Json::object();
    json["x"] = jsonDouble(point.x());
    json["y"] = jsonDouble(point.y());
    if (inHandle) {
        json["inX"] = jsonDouble(inHandle->x());
        json["inY"] = jsonDouble(inHandle->y());
    }
    if (outHandle) {
        json["outX"] = jsonDouble(outHandle->x());
        json["outY"] = jsonDouble(outHandle->y());
    }
    if (!mirror) json["mirror"] = false;
    return json;
}

PathAnchor PathAnchor::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("PathAnchor: an anchor must be a map");
    const auto mirrorIt = json.find("mirror");
    const bool mirror = !(mirrorIt != json.end() && mirrorIt->is_boolean() && !mirrorIt->get<bool>());
    return PathAnchor{QPointF(coordinate(json, "x"), coordinate(json, "y")), handle(json, "inX", "inY"),
                      handle(json, "outX", "outY"), mirror};
}

}  // namespace vd
