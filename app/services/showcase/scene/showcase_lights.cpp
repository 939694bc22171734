/*
 * Converts between the yaw and elevation of light settings, in degrees, and the direction vectors
 * the renderer takes. Those vectors point the way the light travels, so both key light conversions
 * negate the vector that runs from the device to the light.
 */
#include "services/showcase/scene/showcase_lights.h"

#include "services/showcase/scene/showcase_scene_math.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

}  // namespace

glm::dvec3 showcaseLightDirection(double yawDeg, double elevationDeg) {
    const double yaw = showcaseRadians(yawDeg);
    const double elevation = showcaseRadians(elevationDeg);
    return {std::sin(yaw) * std::cos(elevation), std::sin(elevation), std::cos(yaw) * std::cos(elevation)};
}

ShowcaseKeyLight showcaseKeyLightOf(const ShowcaseLightSetting& setting) {
    return {-showcaseLightDirection(setting.yawDeg, setting.elevationDeg), setting.intensity, setting.softness,
            setting.color};
}

ShowcaseLightSetting showcaseLightSettingFrom(const ShowcaseKeyLight& keyLight) {
    const glm::dvec3 towards = -keyLight.direction;
    // A light without a direction has nowhere to come from; keep the default placement.
    const glm::dvec3 v = glm::dot(towards, towards) < 1e-24 ? showcaseLightDirection(30, 50) : glm::normalize(towards);
    // The inner clamp keeps a rounding error from pushing asin outside its domain, which would
    // give NaN. The outer one limits elevation to 5..90.
    return {degrees(std::atan2(v.x, v.z)), std::clamp(degrees(std::asin(std::clamp(v.y, -1.0, 1.0))), 5.0, 90.0),
            keyLight.intensity, keyLight.softness, keyLight.color};
}

ShowcaseAccentLight showcaseAccentLightOf(const ShowcaseSpotLight& spot, const glm::dvec3& centre) {
    const glm::dvec3 position = centre + showcaseLightDirection(spot.yawDeg, spot.elevationDeg) * spot.distanceM;
    const glm::dvec3 towards = centre - position;
    // A spot at distance zero sits on the centre and has no direction to normalise, so it points
    // straight down.
    const glm::dvec3 direction = glm::dot(towards, towards) < 1e-24 ? glm::dvec3(0, -1, 0) : glm::normalize(towards);
    return {position, direction, spot.intensity, spot.coneDeg, spot.color};
}

}  // namespace vd
