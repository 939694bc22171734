// What the studio paints behind the icon: the theme, a checkerboard, a fill or a picture.
#pragma once

#include "framework/values/json.h"
#include "core/fill/fill_style.h"
#include "services/studio/appicon_enums.h"

#include <optional>
#include <string>

namespace vd {

struct AppIconBackdrop {
    AppIconBackdropKind kind = AppIconBackdropKind::theme;
    FillStyle fill = SolidFill{0xFFFFFFFFu};
    std::optional<std::string> imagePath{};  // a picture file on this machine, for the image kind

    bool operator==(const AppIconBackdrop& other) const = default;
    size_t hash() const;

    // {"kind", "fill", "imagePath" when present}.
    Json toJson() const;
    // An image kind without a picture reads as theme; "imagePath" of the wrong type throws
    // StudioTypeError, an unreadable fill std::invalid_argument.
    static AppIconBackdrop fromJson(const Json& json);
};

}  // namespace vd
