/*
 * Copies, hashes and converts a spot light to and from JSON. Range limits apply only in fromJson:
 * copyWith keeps any finite number and toJson writes it as it stands, so a light set beyond a
 * limit comes back from JSON with the limit instead.
 */
#include "services/showcase/timeline/showcase_spot_light.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

namespace vd {

ShowcaseSpotLight ShowcaseSpotLight::copyWith(std::optional<double> newYaw, std::optional<double> newElevation,
                                              std::optional<double> newDistance, std::optional<double> newIntensity,
                                              std::optional<double> newCone, std::optional<uint32_t> newColor) const {
    constexpr const char* what = "ShowcaseSpotLight.copyWith";
    return {showcaseOr(newYaw, yawDeg, what),         showcaseOr(newElevation, elevationDeg, what),
            showcaseOr(newDistance, distanceM, what), showcaseOr(newIntensity, intensity, what),
            showcaseOr(newCone, coneDeg, what),       newColor.value_or(color)};
}

size_t ShowcaseSpotLight::hash() const {
    size_t h = 0;
    // Equality is defaulted, so 0.0 and -0.0 compare equal; the hash of a real must keep equal
    // lights on equal hashes.
    for (const double value : {yawDeg, elevationDeg, distanceM, intensity, coneDeg})
        h = hashCombine(h, showcaseHashReal(value));
    return hashCombine(h, color);
}

Json ShowcaseSpotLight::toJson() const {
    return Json{{"yaw", jsonDouble(yawDeg)},         {"elevation", jsonDouble(elevationDeg)},
                {"distance", jsonDouble(distanceM)}, {"intensity", jsonDouble(intensity)},
                {"cone", jsonDouble(coneDeg)},       {"color", showcase_json::colourTextOf(color)}};
}

std::optional<ShowcaseSpotLight> ShowcaseSpotLight::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    // The fallbacks repeat the member defaults in the header and must change with them, so that an
    // empty object still reads as a default light. Yaw alone has no limits, while an elevation of
    // 100 becomes 85. A colour that is missing or unreadable becomes opaque white.
    return ShowcaseSpotLight{real(value, "yaw", 180.0),
                             clampedReal(value, "elevation", 20.0, -80.0, 85.0),
                             clampedReal(value, "distance", 1.5, 0.3, 5.0),
                             clampedReal(value, "intensity", 400000.0, 0.0, 2000000.0),
                             clampedReal(value, "cone", 30.0, 5.0, 80.0),
                             colourText(member(value, "color")).value_or(0xFFFFFFFFu)};
}

}  // namespace vd
