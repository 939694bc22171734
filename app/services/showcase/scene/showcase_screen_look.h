// The home-screen look of an App icon screen as the screen renderer paints it.
#pragma once

#include "core/fill/fill_style.h"
#include "services/showcase/timeline/showcase_decoy_names.h"
#include "services/showcase/timeline/showcase_icon_key.h"
#include "services/showcase/timeline/showcase_icon_placement.h"
#include "services/showcase/timeline/showcase_setting_kinds.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseScreenLook {
    std::optional<FillStyle> wallpaperFill{};
    std::optional<std::string> wallpaperImage{};
    ShowcaseScreenLayer layer = ShowcaseScreenLayer::all;
    ShowcaseIconPlacement iconPlacement{};
    ShowcaseDecoyStyle decoyStyle = ShowcaseDecoyStyle::colourful;
    std::vector<std::string> decoyIcons{};
    ShowcaseDecoyNames decoyNames{};
    std::vector<QImage> decoyImages{};  // empty until the scene driver decodes them
    std::optional<ShowcaseIconSlot> iconLayerSlot{};

    bool operator==(const ShowcaseScreenLook&) const = default;
    size_t hash() const;
};

}  // namespace vd
