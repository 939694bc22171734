// The lights of a Showcase as the renderer takes them: the key light of a light setting and back,
// and the rim and fill spots placed around the device.
#pragma once

#include "services/showcase/scene/showcase_shot.h"
#include "services/showcase/timeline/showcase_key_light.h"
#include "services/showcase/timeline/showcase_light_setting.h"
#include "services/showcase/timeline/showcase_spot_light.h"

#include <glm/vec3.hpp>

namespace vd {

// Unit vector from the device towards a light at yaw and elevation (degrees); yaw 0 is +z.
glm::dvec3 showcaseLightDirection(double yawDeg, double elevationDeg);
ShowcaseKeyLight showcaseKeyLightOf(const ShowcaseLightSetting& setting);
// The inverse; a light from below the horizon comes back at 5 degrees.
ShowcaseLightSetting showcaseLightSettingFrom(const ShowcaseKeyLight& keyLight);
ShowcaseAccentLight showcaseAccentLightOf(const ShowcaseSpotLight& spot, const glm::dvec3& centre);

}  // namespace vd
