/*
 * Holds a displacement picture with its rectangle and strength, and carries them through bounds
 * changes and JSON. The constructor rejects unusable parts, so the methods can dereference the
 * bytes without checking. fromJson tests the same conditions beforehand and returns none where the
 * constructor would throw. The JSON holds only a reference to the picture, which the caller's
 * loader turns back into bytes.
 */
#include "layers/smart_object/displacement_spec.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// Right and bottom are tested too, since a finite left plus a finite width can still overflow to
// infinity.
bool usableRect(const QRectF& r) {
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom()) &&
           r.left() < r.right() && r.top() < r.bottom();
}

}  // namespace

DisplacementSpec::DisplacementSpec(std::shared_ptr<const QByteArray> bytes, QRectF rect, double strength)
    : _bytes(std::move(bytes)), _rect(rect), _strength(strength) {
    // Checks the member because the `bytes` parameter has already been moved from.
    if (!_bytes || _bytes->isEmpty()) throw std::invalid_argument("DisplacementSpec: the map bytes are empty");
    if (!usableRect(_rect)) throw std::invalid_argument("DisplacementSpec: the rectangle is not usable");
    if (!std::isfinite(_strength) || !(_strength > 0))
        throw std::invalid_argument("DisplacementSpec: the strength must be finite and above zero");
}

std::string DisplacementSpec::assetRefForLayer(const std::string& layerId) {
    return "assets/" + layerId + "_displace.png";
}

DisplacementSpec DisplacementSpec::mapped(const QRectF& from, const QRectF& to) const {
    // A source without width or height would divide by zero below, so the spec comes back
    // unchanged.
    if (from == to || from.width() == 0 || from.height() == 0) return *this;
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    // Going from 100 by 100 to 200 by 100 at the same origin, a map at left 10 with width 20 lands
    // at left 20 with width 40, and strength 8 becomes 8 * (2 + 1) / 2 = 12.
    const QRectF rect(to.left() + (_rect.left() - from.left()) * sx, to.top() + (_rect.top() - from.top()) * sy,
                      _rect.width() * sx, _rect.height() * sy);
    // A mirrored target gives negative scales; normalizing restores a positive size, which the
    // constructor demands, and the absolute values keep the strength positive.
    return DisplacementSpec(_bytes, rect.normalized(), _strength * (std::abs(sx) + std::abs(sy)) / 2);
}

bool DisplacementSpec::operator==(const DisplacementSpec& other) const {
    // A shared buffer settles the question without comparing the bytes.
    const bool sameBytes = _bytes == other._bytes || *_bytes == *other._bytes;
    // Compared number by number because QRectF's own equality is approximate, while the hash uses
    // the exact values.
    return sameBytes && _rect.left() == other._rect.left() && _rect.top() == other._rect.top() &&
           _rect.width() == other._rect.width() && _rect.height() == other._rect.height() &&
           _strength == other._strength;
}

size_t DisplacementSpec::hash() const {
    // Only the picture's byte count is hashed, which is cheap; pictures of equal size are told
    // apart by operator==.
    size_t h = static_cast<size_t>(_bytes->size());
    for (double v : {_rect.left(), _rect.top(), _rect.width(), _rect.height(), _strength})
        h = hashCombine(h, hashDouble(v));
    return h;
}

Json DisplacementSpec::toJson(const std::string& assetRef) const {
    Json json = Json::object();
    json["assetRef"] = assetRef;
    json["rect"] = Json::array(
        {jsonDouble(_rect.left()), jsonDouble(_rect.top()), jsonDouble(_rect.width()), jsonDouble(_rect.height())});
    json["strength"] = jsonDouble(_strength);
    return json;
}

std::optional<DisplacementSpec> DisplacementSpec::fromJson(const Json& json, const Loader& loadAsset) {
    if (!json.is_object()) return std::nullopt;
    const auto ref = json.find("assetRef");
    const auto rect = json.find("rect");
    const auto strength = json.find("strength");
    // Each lookup is tested against end() before it is dereferenced, so the order within this
    // condition matters.
    if (ref == json.end() || !ref->is_string() || rect == json.end() || !rect->is_array() || rect->size() != 4 ||
        strength == json.end() || !strength->is_number())
        return std::nullopt;
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        if (!(*rect)[i].is_number()) return std::nullopt;
        v[i] = (*rect)[i].get<double>();
    }
    const double s = strength->get<double>();
    if (!std::isfinite(s) || !(s > 0)) return std::nullopt;
    const QRectF area(v[0], v[1], v[2], v[3]);
    if (!usableRect(area)) return std::nullopt;
    std::optional<QByteArray> bytes;
    // The loader runs last, once everything else has proved usable, so a bad entry costs no asset
    // read.
    try {
        bytes = loadAsset(ref->get<std::string>());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!bytes || bytes->isEmpty()) return std::nullopt;
    return DisplacementSpec(std::make_shared<const QByteArray>(std::move(*bytes)), area, s);
}

}  // namespace vd
