// A track as the user sees it: one lane of the timeline view. `camera` addresses the orbit or
// the free list by the settings' camera mode.
#pragma once

#include "services/showcase/timeline/showcase_backdrop_key.h"
#include "services/showcase/timeline/showcase_blur_key.h"
#include "services/showcase/timeline/showcase_fold_key.h"
#include "services/showcase/timeline/showcase_free_key.h"
#include "services/showcase/timeline/showcase_icon_key.h"
#include "services/showcase/timeline/showcase_lens_key.h"
#include "services/showcase/timeline/showcase_orbit_key.h"
#include "services/showcase/timeline/showcase_pose_key.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace vd {

enum class ShowcaseTrackId { camera, lens, device, icon, backdrop, fold, blur };

inline constexpr std::array<ShowcaseTrackId, 7> kShowcaseTrackIds = {
    ShowcaseTrackId::camera,   ShowcaseTrackId::lens, ShowcaseTrackId::device, ShowcaseTrackId::icon,
    ShowcaseTrackId::backdrop, ShowcaseTrackId::fold, ShowcaseTrackId::blur};

// "ShowcaseTrackId.camera".
std::string showcaseTrackIdText(ShowcaseTrackId track);

// The value of a key of any track.
using ShowcaseKeyValue = std::variant<ShowcaseOrbitKey, ShowcaseFreeKey, ShowcaseLensKey, ShowcasePoseKey,
                                      ShowcaseIconKey, ShowcaseBackdropKey, ShowcaseFoldKey, ShowcaseBlurKey>;

// "ShowcaseOrbitKey", "ShowcaseFreeKey", ...
std::string_view showcaseKeyTypeName(const ShowcaseKeyValue& value);

// A keyframe of any track.
struct ShowcaseAnyKeyframe {
    int64_t tMs = 0;
    ShowcaseKeyValue value{};
    ShowcaseEasing easing = ShowcaseEasing::ease();

    bool operator==(const ShowcaseAnyKeyframe&) const = default;
};

}  // namespace vd
