// Props around the device and the podium under it: a seeded, reproducible scatter that keeps
// clear of the device, of each other, of the screen's line of sight and of the back wall, and the
// per-frame transforms with their bobbing and swaying.
#pragma once

#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_props.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcasePropPlacement {
    std::string id{};
    std::optional<std::string> finish{};
    std::optional<uint32_t> tint{};
    glm::dvec3 position{0, 0, 0};  // the model's origin at rest
    double yaw = 0;                // radians
    double pitch = 0;
    double roll = 0;
    double scale = 1;
    double radius = 0;  // half the scaled diagonal
    double bobAmplitude = 0;
    int64_t bobCycles = 1;  // whole periods over the duration
    double bobPhase = 0;
    double swayAmplitude = 0;  // radians
    int64_t swayCycles = 1;
    double swayPhase = 0;

    bool operator==(const ShowcasePropPlacement&) const = default;
};

struct ShowcasePropLayout {
    std::vector<ShowcasePropPlacement> placements{};
    std::optional<ShowcasePropPlacement> podium{};

    bool operator==(const ShowcasePropLayout&) const = default;
};

struct ShowcasePodium {
    ShowcasePropPlacement placement{};
    double lift = 0;  // how far the device is raised
    glm::dvec3 boxMin{0, 0, 0};
    glm::dvec3 boxMax{0, 0, 0};

    bool operator==(const ShowcasePodium&) const = default;
};

// One prop to draw in one frame.
struct ShowcasePropInstance {
    std::string id{};
    std::optional<std::string> finish{};
    std::optional<uint32_t> tint{};
    glm::dmat4 transform{1.0};

    bool operator==(const ShowcasePropInstance&) const = default;
    size_t hash() const;
};

struct ShowcasePropPreset {
    std::string id{};
    std::string label{};
    ShowcaseProps props{};

    // The preset's props with this seed and the preset as their preset id.
    ShowcaseProps applyTo(int64_t seed, std::optional<std::string> podium = std::nullopt,
                          std::optional<std::string> podiumFinish = std::nullopt,
                          std::optional<uint32_t> podiumTint = std::nullopt) const;
};

const std::vector<ShowcasePropPreset>& showcasePropPresets();

// The prop entries a scatter may use, sorted by id.
std::vector<ShowcaseCatalogEntry> showcasePropPool(const ShowcaseProps& props,
                                                   const std::vector<ShowcaseCatalogEntry>& entries);
std::optional<ShowcasePodium> showcasePodiumFor(const std::vector<ShowcaseCatalogEntry>& pool,
                                                const ShowcaseProps& props, const glm::dmat4& pose,
                                                const ShowcaseStage& stage);
std::optional<std::string> showcasePodiumFinishOf(const ShowcaseCatalogEntry& entry, const ShowcaseProps& props);
ShowcasePropLayout showcasePropLayout(const std::vector<ShowcaseCatalogEntry>& pool, int64_t durationMs,
                                      const std::optional<ShowcasePodium>& podium, const ShowcaseProps& props,
                                      const glm::dmat4& pose, const ShowcaseStage& stage);
// The podium first, then the placements, posed at `tMs`.
std::vector<ShowcasePropInstance> showcasePropsAt(const ShowcasePropLayout& layout, double tMs, int64_t durationMs);

}  // namespace vd
