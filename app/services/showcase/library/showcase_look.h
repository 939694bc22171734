// Looks: named lighting and colour-grade presets that set the key, rim and fill lights, the grade
// and the environment fill in one step.
#pragma once

#include "services/showcase/timeline/showcase_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseLook {
    std::string id{};
    std::string name{};  // English display label
    std::optional<ShowcaseLightSetting> light{};
    std::optional<ShowcaseSpotLight> rimLight{};
    std::optional<ShowcaseSpotLight> fillLight{};
    ShowcaseGrade grade{};
    std::optional<double> envFill{};
};

// The six looks in the order of the look row.
const std::vector<ShowcaseLook>& showcaseLooks();
const ShowcaseLook* showcaseLookById(const std::string& id);
// The look's lights, grade and fill set (what it leaves empty cleared) and `lookId` set.
ShowcaseSettings showcaseApplyLook(const ShowcaseSettings& settings, const ShowcaseLook& look);
// Whether the settings still hold everything the look sets.
bool showcaseMatchesLook(const ShowcaseSettings& settings, const ShowcaseLook& look);

// An opaque colour from "#RRGGBB" text (the "#" optional), none otherwise.
std::optional<uint32_t> showcaseColourOf(const Json& value);
// 1 at no vignette down to 0.3 at full.
double showcaseVignetteMidPoint(double amount);

}  // namespace vd
