/*
 * Hashes a light setting and converts it to and from JSON, with the colour as text and the other
 * members as numbers. Each member is read independently, so one bad value does not cost the
 * others.
 */
#include "services/showcase/timeline/showcase_light_setting.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t ShowcaseLightSetting::hash() const {
    size_t h = 0;
    for (const double value : {yawDeg, elevationDeg, intensity, softness}) h = hashCombine(h, showcaseHashReal(value));
    return hashCombine(h, color);
}

Json ShowcaseLightSetting::toJson() const {
    return Json{{"yaw", jsonDouble(yawDeg)},
                {"elevation", jsonDouble(elevationDeg)},
                {"intensity", jsonDouble(intensity)},
                {"softness", jsonDouble(softness)},
                {"color", showcase_json::colourTextOf(color)}};
}

std::optional<ShowcaseLightSetting> ShowcaseLightSetting::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    // The fallbacks repeat the struct's initial values and must change together with them, or an
    // empty object would no longer read as a default setting. An elevation of 120 reads as 90, a
    // missing one as 50; yaw has no limits.
    return ShowcaseLightSetting{real(value, "yaw", 30.0), clampedReal(value, "elevation", 50.0, 5.0, 90.0),
                                clampedReal(value, "intensity", 50000.0, 0.0, 200000.0),
                                clampedReal(value, "softness", 8.0, 0.25, 20.0),
                                colourText(member(value, "color")).value_or(0xFFFFFFFFu)};
}

}  // namespace vd
