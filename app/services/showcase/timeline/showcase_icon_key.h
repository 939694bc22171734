// How the user's icon shows on the home screen of an App icon screen.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <optional>

namespace vd {

enum class ShowcaseIconSlot { grid, dock };

struct ShowcaseIconKey {
    ShowcaseIconSlot slot = ShowcaseIconSlot::dock;
    double scale = 1.0;  // 0..4 on reading
    // Handed unchanged to the screen renderer.
    double offsetX = 0.0;
    double offsetY = 0.0;
    double glow = 0.0;     // 0..1 on reading
    double opacity = 1.0;  // 0..1 on reading

    // The offsets are always kept. Throws std::invalid_argument for a number that is not finite.
    ShowcaseIconKey copyWith(std::optional<ShowcaseIconSlot> slot = std::nullopt,
                             std::optional<double> scale = std::nullopt, std::optional<double> glow = std::nullopt,
                             std::optional<double> opacity = std::nullopt) const;

    bool operator==(const ShowcaseIconKey& other) const = default;
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseIconKey> fromJson(const Json& value);
    static ShowcaseIconKey sample(const ShowcaseTrack<ShowcaseIconKey>& track, double t);
};

}  // namespace vd
