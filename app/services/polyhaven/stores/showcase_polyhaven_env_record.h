// What the environment store keeps beside each baked online HDRI: its name, credits and the
// key light of the bake.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_key_light.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

// The environment half of a catalog entry as the Showcase renderer takes it.
struct ShowcaseEnvironmentEntry {
    ShowcaseCatalogEntry catalog{};
    std::string label{};
    std::string format{};
    double iblIntensity = 30000;
    double rotation = 0;
    double backdropGain = 1;
    ShowcaseKeyLight keyLight{};

    bool operator==(const ShowcaseEnvironmentEntry&) const = default;
};

struct ShowcasePolyHavenEnvRecord {
    static constexpr int64_t kCurrentBake = 2;

    std::string assetId;
    std::string name;
    std::array<double, 3> keyTravel{-0.4, -0.8, -0.4};
    std::array<double, 3> keyColor{1, 1, 1};
    double directional = 0.5;
    std::string author;
    int64_t bake = 1;

    bool operator==(const ShowcasePolyHavenEnvRecord&) const = default;
    size_t hash() const;

    std::string envId() const { return "ph:" + assetId; }
    ShowcaseEnvironmentEntry entry() const;

    Json toJson() const;
    // None unless an object with a text "assetId"; other members fall back to their defaults.
    static std::optional<ShowcasePolyHavenEnvRecord> fromJson(const Json& json);
};

}  // namespace vd
