// A whole Showcase as one immutable value: its settings and eight keyframe tracks.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_backdrop_key.h"
#include "services/showcase/timeline/showcase_blur_key.h"
#include "services/showcase/timeline/showcase_fold_key.h"
#include "services/showcase/timeline/showcase_free_key.h"
#include "services/showcase/timeline/showcase_icon_key.h"
#include "services/showcase/timeline/showcase_keyframe.h"
#include "services/showcase/timeline/showcase_lens_key.h"
#include "services/showcase/timeline/showcase_orbit_key.h"
#include "services/showcase/timeline/showcase_pose_key.h"
#include "services/showcase/timeline/showcase_settings.h"

#include <cstddef>
#include <optional>

namespace vd {

// The most keys a client's track may hold: one a millisecond of the longest Showcase (30 s), so
// never fewer than a track can keep (the reader keeps one key a millisecond).
inline constexpr size_t kShowcaseMaxTrackKeys = 30001;

struct ShowcaseTimeline {
    ShowcaseSettings settings{};
    ShowcaseTrack<ShowcaseOrbitKey> orbit{};  // drives the camera in orbit mode
    ShowcaseTrack<ShowcaseFreeKey> free{};    // drives the camera in free mode
    ShowcaseTrack<ShowcaseLensKey> lens{};
    ShowcaseTrack<ShowcasePoseKey> device{};
    ShowcaseTrack<ShowcaseIconKey> icon{};
    ShowcaseTrack<ShowcaseBackdropKey> backdrop{};
    ShowcaseTrack<ShowcaseFoldKey> fold{};  // hinge of a foldable or lid of a laptop
    ShowcaseTrack<ShowcaseBlurKey> blur{};  // the sharp region of region blur

    ShowcaseTimeline copyWith(std::optional<ShowcaseSettings> settings = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseOrbitKey>> orbit = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseFreeKey>> free = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseLensKey>> lens = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcasePoseKey>> device = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseIconKey>> icon = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseBackdropKey>> backdrop = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseFoldKey>> fold = std::nullopt,
                              std::optional<ShowcaseTrack<ShowcaseBlurKey>> blur = std::nullopt) const;

    bool operator==(const ShowcaseTimeline& other) const = default;
    size_t hash() const;

    // Timeline JSON v1: {"v": 1, "settings": ..., "tracks": {...}}, tracks without keys left out.
    Json toJson() const;
    // Never fails: clamps, falls back to defaults and drops keys it cannot use; the default
    // timeline when `value` is not an object.
    static ShowcaseTimeline fromJson(const Json& value);
};

}  // namespace vd
