// The first Showcase a document gets, its seed colours taken from the icon or the screen
// picture, and the rest pose that stands a laptop on the floor of its scene.
#pragma once

#include "core/fill/gradient_fill.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vd {

// A short camera move over the icon, 16:9, region blur, one backdrop key holding the seed: the
// "macbook_desk_orbit" template on the laptop, "dock_push_in" elsewhere.
ShowcaseTimeline showcaseStarterTimeline(uint32_t seedColour, const std::string& deviceId,
                                         const ShowcasePoseKey& restPose, double deviceScale);

// The zero pose, or for a laptop scene with a known floor and bounds, its lowest point on the floor.
ShowcasePoseKey showcaseRestPose(const ShowcaseCatalogEntry* entry, std::optional<double> floorY);

// The most saturated common colour of straight RGBA pixels; #E8E4DC when none is colourful.
uint32_t showcaseBackdropFromIcon(std::span<const uint8_t> rgba);
// Whether the backdrop is still nothing but the seed colour.
bool showcaseBackdropIsSeed(const ShowcaseTimeline& timeline);
// A diagonal gradient from the picture's colour to 45 % darker; none for a colourless picture.
std::optional<GradientFill> showcaseBackdropFromScreen(std::span<const uint8_t> rgba);

}  // namespace vd
