/*
 * Hashes the two-colour overlay and moves it to and from JSON, treating an inactive overlay as no
 * overlay in both directions.
 */
#include "layers/adjustments/color_overlay.h"

#include "layers/adjustments/adjustment_hash.h"
#include "layers/adjustments/adjustment_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

size_t ColorOverlay::hash() const {
    return hashCombine(hashDoubles(hashCombine(start, end), {angle, opacity}), static_cast<size_t>(blend));
}

std::optional<Json> ColorOverlay::toJson() const {
    if (!isActive()) return std::nullopt;
    Json json = Json::object();
    json["start"] = start;
    json["end"] = end;
    json["angle"] = adjustment_json::number(angle, 90.0);
    json["opacity"] = adjustment_json::number(opacity, 0.5);
    json["blend"] = static_cast<int>(blend);
    return json;
}

std::optional<ColorOverlay> ColorOverlay::fromJson(const Json& json) {
    using namespace adjustment_json;
    requireMapOrNull(json, "\"colorOverlay\"");
    if (json.is_null()) return std::nullopt;
    // Clamping comes before the cast to int, since converting an out-of-range double is undefined;
    // 7.8 truncates to 7, clamps to 3 and becomes multiply.
    const double blend = std::trunc(numberOr(json, "blend", 0.0));
    ColorOverlay overlay{colorOr(json, "start", 0xFFFFFFFFu), colorOr(json, "end", 0xFF000000u),
                         numberOr(json, "angle", 90.0), numberOr(json, "opacity", 0.5),
                         static_cast<OverlayBlend>(static_cast<int>(std::clamp(blend, 0.0, 3.0)))};
    // An object without an opacity takes 0.5 and so stays active; one with opacity 0 is dropped
    // here.
    if (!overlay.isActive()) return std::nullopt;
    return overlay;
}

}  // namespace vd
