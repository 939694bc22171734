/*
 * Compares, hashes and stores single tone curves and the set of four. ToneCurves delegates to
 * ToneCurve for each curve and uses the identity curve to stand for an absent key, so identity
 * curves cost no storage and return as the default. Points pass through storage in their given
 * order; only normalized() produces another form, as a new curve.
 */
#include "layers/adjustments/tone_curve.h"

#include "core/utils/tone_curve_points.h"
#include "framework/values/hash_combine.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>

namespace vd {
const ToneCurve& ToneCurve::identity() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. C++ makes this initialisation happen once even with several threads.
    static const ToneCurve curve;
    return curve;
}

bool ToneCurve::isIdentity() const {
    return isIdentityCurve(points);
}

ToneCurve ToneCurve::normalized() const {
    return ToneCurve{normalizedCurvePoints(points)};
}

bool ToneCurve::operator==(const ToneCurve& other) const {
    // Must come before the loop, which indexes both lists by the size of this one.
    if (points.size() != other.points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].x() != other.points[i].x() || points[i].y() != other.points[i].y()) return false;
    return true;
}

size_t ToneCurve::hash() const {
    // Starting from the count makes the length part of the hash; a curve without points hashes to
    // 0.
    size_t seed = points.size();
    for (const QPointF& p : points) seed = hashCombine(hashCombine(seed, hashDouble(p.x())), hashDouble(p.y()));
    return seed;
}

Json ToneCurve::toJson() const {
    Json list = Json::array();
    for (const QPointF& p : points)
        list.push_back(Json::array({adjustment_json::number(p.x()), adjustment_json::number(p.y())}));
    return list;
}

ToneCurve ToneCurve::fromJson(const Json& list) {
    // A value that is not a list gives the identity here too. ToneCurves::fromJson is stricter and
    // throws for it before calling this.
    if (!list.is_array() || list.size() < 2) return identity();
    std::vector<QPointF> points;
    points.reserve(list.size());
    for (const Json& entry : list) {
        // Only the first two numbers are read: [0.2, 0.4, 9] gives the point (0.2, 0.4).
        if (!entry.is_array() || entry.size() < 2) throw std::invalid_argument("a tone curve point must be [x, y]");
        points.emplace_back(adjustment_json::numberOf(entry[0], "a tone curve point"),
                            adjustment_json::numberOf(entry[1], "a tone curve point"));
    }
    return ToneCurve{std::move(points)};
}

bool ToneCurves::isIdentity() const {
    return rgb.isIdentity() && r.isIdentity() && g.isIdentity() && b.isIdentity();
}

ToneCurves ToneCurves::copyWith(std::optional<ToneCurve> rgb, std::optional<ToneCurve> r, std::optional<ToneCurve> g,
                                std::optional<ToneCurve> b) const {
    return ToneCurves{rgb.value_or(this->rgb), r.value_or(this->r), g.value_or(this->g), b.value_or(this->b)};
}

size_t ToneCurves::hash() const {
    return hashCombine(hashCombine(hashCombine(rgb.hash(), r.hash()), g.hash()), b.hash());
}

std::optional<Json> ToneCurves::toJson() const {
    if (isIdentity()) return std::nullopt;
    Json json = Json::object();
    // Pointers avoid copying the curves. The first entry spells out std::pair so that the element
    // type can be deduced; the other braces then convert to it.
    for (const auto& [key, curve] : {std::pair{"rgb", &rgb}, {"r", &r}, {"g", &g}, {"b", &b}})
        if (!curve->isIdentity()) json[key] = curve->toJson();
    return json;
}

std::optional<ToneCurves> ToneCurves::fromJson(const Json& json) {
    adjustment_json::requireMapOrNull(json, "\"toneCurves\"");
    if (json.is_null()) return std::nullopt;
    // Returns by value, so the shared identity is copied. A missing key must give the identity,
    // because toJson leaves such curves out.
    const auto curveAt = [&](const char* key) {
        const Json* list = adjustment_json::member(json, key);
        if (!list) return ToneCurve::identity();
        if (!list->is_array()) throw std::invalid_argument(std::string("\"") + key + "\" must be a list of points");
        return ToneCurve::fromJson(*list);
    };
    ToneCurves curves{curveAt("rgb"), curveAt("r"), curveAt("g"), curveAt("b")};
    // Mirrors toJson: a map whose curves are all neutral is the same as no map.
    if (curves.isIdentity()) return std::nullopt;
    return curves;
}

}  // namespace vd
