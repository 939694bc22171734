// The AppIcon studio's one value: export targets, tile design, backdrop, brief and the Showcase,
// and the "appIcon" section of a project manifest that carries it.
#pragma once

#include "core/geometry/app_icon_mask.h"
#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/studio/appicon_backdrop.h"
#include "services/studio/appicon_badge.h"
#include "services/studio/appicon_border.h"
#include "services/studio/appicon_brief.h"
#include "services/studio/appicon_enums.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

// Ordered sets: insertion order, no repeats.
using AppIconPlatforms = std::vector<AppIconPlatform>;
using AppIconExportScales = std::vector<int>;

const AppIconPlatforms& defaultAppIconPlatforms();        // ios, macos, android, web
const AppIconExportScales& defaultAppIconExportScales();  // 1, 2, 3

// The tile design taken as a pair, as a reimagine session keeps and restores it.
struct AppIconDesignState {
    AppIconBorder border{};
    AppIconMaskKind maskPreview = AppIconMaskKind::squircle;

    bool operator==(const AppIconDesignState& other) const = default;
    size_t hash() const;
};

struct AppIconStudioState {
    bool active = false;
    std::optional<std::string> sessionId{};
    AppIconPlatforms platforms = defaultAppIconPlatforms();
    bool emitLegacySizes = false;
    AppIconMaskKind maskPreview = AppIconMaskKind::squircle;
    AppIconVariant activeVariant = AppIconVariant::light;
    bool hasDarkVariant = false;
    AppIconExportScales exportScales = defaultAppIconExportScales();
    AppIconBadge badge{};
    AppIconBorder border{};
    AppIconBackdrop backdrop{};
    bool androidThemedIcon = true;
    bool androidPlayStoreIcon = true;
    bool androidFitSafeZone = false;
    AppIconBrief brief{};
    std::optional<ShowcaseTimeline> showcase{};

    AppIconStudioState copyWith(std::optional<bool> active = std::nullopt,
                                std::optional<AppIconBorder> border = std::nullopt,
                                std::optional<AppIconBrief> brief = std::nullopt,
                                std::optional<AppIconMaskKind> maskPreview = std::nullopt,
                                std::optional<ShowcaseTimeline> showcase = std::nullopt,
                                bool clearShowcase = false) const;

    // Active, carrying a session identifier, and that identifier is `sessionId`.
    bool isActiveOn(const std::string& sessionId) const;
    AppIconDesignState design() const { return {border, maskPreview}; }

    bool operator==(const AppIconStudioState& other) const = default;
    size_t hash() const;
};

// The fourteen members the section gives to the controller's start.
struct AppIconStudioMeta {
    AppIconPlatforms platforms = defaultAppIconPlatforms();
    bool emitLegacySizes = false;
    AppIconMaskKind maskPreview = AppIconMaskKind::squircle;
    bool hasDarkVariant = false;
    AppIconVariant activeVariant = AppIconVariant::light;
    AppIconExportScales exportScales = defaultAppIconExportScales();
    AppIconBadge badge{};
    AppIconBorder border{};
    AppIconBackdrop backdrop{};
    bool androidThemedIcon = true;
    bool androidPlayStoreIcon = true;
    bool androidFitSafeZone = false;
    AppIconBrief brief{};
    std::optional<ShowcaseTimeline> showcase{};

    bool operator==(const AppIconStudioMeta& other) const = default;
};

// The section of a studio value, a new object each call; `active` and `sessionId` stay out.
Json appIconStudioMetaJson(const AppIconStudioState& state);
// Reads a section: absent or null members take their defaults, unknown names and empty lists
// fall back. A member of the wrong JSON type throws (StudioTypeError, or std::invalid_argument
// from a fill), so callers read the section before they change anything.
AppIconStudioMeta appIconStudioMetaFromJson(const Json& section);

}  // namespace vd
