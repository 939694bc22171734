// How the Scene tab's rows change the Showcase settings: the spot lights, the custom key light,
// the environment's share of the light, the colour grade, and what the environment tile shows.
// Every light and grade edit detaches the Showcase from its look.
#pragma once

#include "services/polyhaven/stores/showcase_polyhaven_env_record.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_settings.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Switched on: the rim light behind the device, the fill light to its front left.
ShowcaseSpotLight showcaseDefaultSpot(bool rim);
// The rim (or fill) light set, or removed when none; the look detached.
ShowcaseSettings showcasePutSpot(ShowcaseSettings settings, const std::optional<ShowcaseSpotLight>& light, bool rim);

// A copy of the key light with each given value replaced.
ShowcaseLightSetting showcaseLightWith(const ShowcaseLightSetting& light, std::optional<double> yawDeg = std::nullopt,
                                       std::optional<double> elevationDeg = std::nullopt,
                                       std::optional<double> intensity = std::nullopt,
                                       std::optional<double> softness = std::nullopt,
                                       std::optional<uint32_t> color = std::nullopt);
// The custom key light that "Custom" starts from: the one set, else the environment's key light
// (the fallback key light without one) turned into a yaw and elevation.
ShowcaseLightSetting showcaseCustomKeyLight(const ShowcaseSettings& settings,
                                            const std::optional<ShowcaseCatalogEntry>& environment);
// The key light set (custom) or cleared (the scene's own), the look detached.
ShowcaseSettings showcasePutKeyLight(ShowcaseSettings settings, const std::optional<ShowcaseLightSetting>& light);

// The environment's share of the light in percent: a missing share counts as all of it, or 40 %
// beside a custom key light.
double showcaseAmbientPercent(const ShowcaseSettings& settings);

// A neutral grade is stored as no grade at all; the look detached either way.
ShowcaseSettings showcaseStoreGrade(ShowcaseSettings settings, const ShowcaseGrade& grade);

// What the environment tile shows for an environment id that may be anything a file or a tool
// put there.
QString showcaseEnvironmentName(const std::optional<ShowcaseCatalogEntry>& entry, const std::string& environmentId,
                                const std::vector<ShowcasePolyHavenEnvRecord>& records);
uint32_t showcaseEnvironmentKeyColor(const std::optional<ShowcaseCatalogEntry>& entry, const std::string& environmentId,
                                     const std::vector<ShowcasePolyHavenEnvRecord>& records);
// The online library asset an environment was made from, when there is one.
std::optional<std::string> showcaseEnvironmentAssetId(const std::optional<ShowcaseCatalogEntry>& entry,
                                                      const std::string& environmentId);

struct ShowcaseEnvironmentOption {
    std::string value;
    QString label;
    bool operator==(const ShowcaseEnvironmentOption&) const = default;
};
// The Scene list: the catalog's environments, the prepared online ones, and an online id that is
// not prepared yet, shown by its asset id.
std::vector<ShowcaseEnvironmentOption> showcaseEnvironmentOptions(
    const std::vector<ShowcaseCatalogEntry>& catalog, const std::vector<ShowcasePolyHavenEnvRecord>& records,
    const std::string& environmentId);

}  // namespace vd
