// The border, shape and finish of an app icon's tile.
#pragma once

#include "core/geometry/app_icon_mask.h"
#include "framework/values/json.h"
#include "core/fill/fill_style.h"
#include "services/studio/appicon_enums.h"

#include <optional>

namespace vd {

struct AppIconBorder {
    bool enabled = false;
    double thickness = 0.04;
    FillStyle fill = SolidFill{0xFFFFFFFFu};
    AppIconMaskKind shape = AppIconMaskKind::squircle;
    AppIconTileFinish finish = AppIconTileFinish::none;

    AppIconBorder copyWith(std::optional<bool> enabled = std::nullopt, std::optional<double> thickness = std::nullopt,
                           std::optional<FillStyle> fill = std::nullopt,
                           std::optional<AppIconMaskKind> shape = std::nullopt,
                           std::optional<AppIconTileFinish> finish = std::nullopt) const;

    bool operator==(const AppIconBorder& other) const = default;
    size_t hash() const;

    // {"enabled", "thickness", "fill", "shape", "finish"}.
    Json toJson() const;
    // Absent members take their defaults, unknown shape and finish names give squircle and none;
    // a member of the wrong type throws StudioTypeError (an unreadable fill std::invalid_argument).
    static AppIconBorder fromJson(const Json& json);
};

}  // namespace vd
