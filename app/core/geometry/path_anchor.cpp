#include "core/geometry/path_anchor.h"

#include "core/geometry/geometry_hash.h"

#include <stdexcept>
#include <string>

namespace vd {
namespace {

bool sameHandle(const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || samePoint(*a, *b);
}

bool present(const nlohmann::json& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && !it->is_null();
}

double coordinate(const nlohmann::json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number()) {
        throw std::invalid_argument(std::string("PathAnchor: \"") + key + "\" must be a number");
    }
    return it->get<double>();
}

std::optional<QPointF> handle(const nlohmann::json& map, const char* xKey, const char* yKey) {
    if (!present(map, xKey) || !present(map, yKey)) return std::nullopt;
    return QPointF(coordinate(map, xKey), coordinate(map, yKey));
}

}  // namespace

PathAnchor PathAnchor::copyWith(std::optional<QPointF> newPoint, std::optional<QPointF> newIn,
                                std::optional<QPointF> newOut, std::optional<bool> newMirror, bool clearInHandle,
                                bool clearOutHandle) const {
    return PathAnchor{newPoint.value_or(point), clearInHandle ? std::nullopt : (newIn ? newIn : inHandle),
                      clearOutHandle ? std::nullopt : (newOut ? newOut : outHandle), newMirror.value_or(mirror)};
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

nlohmann::json PathAnchor::toJson() const {
    nlohmann::json json = {{"x", point.x()}, {"y", point.y()}};
    if (inHandle) {
        json["inX"] = inHandle->x();
        json["inY"] = inHandle->y();
    }
    if (outHandle) {
        json["outX"] = outHandle->x();
        json["outY"] = outHandle->y();
    }
    if (!mirror) json["mirror"] = false;
    return json;
}

PathAnchor PathAnchor::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("PathAnchor: an anchor must be a map");
    const auto mirrorIt = json.find("mirror");
    const bool mirror = !(mirrorIt != json.end() && mirrorIt->is_boolean() && !mirrorIt->get<bool>());
    return PathAnchor{QPointF(coordinate(json, "x"), coordinate(json, "y")), handle(json, "inX", "inY"),
                      handle(json, "outX", "outY"), mirror};
}

}  // namespace vd
