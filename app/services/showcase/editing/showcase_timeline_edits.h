// The operations that turn one timeline into the next: put, write, remove and re-ease keys,
// move or copy groups of keys, replace the settings and switch the camera mode. Each returns a
// new timeline and leaves its input untouched.
#pragma once

#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/scene/showcase_stage.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <vector>

namespace vd {

// Puts the key on the track (its time clamped into the length), replacing a key at that time.
// Throws std::invalid_argument "a <type> key does not belong on the <track> track" for a value of
// another kind (for the camera lane: of the other camera mode).
ShowcaseTimeline showcaseWithKeyframe(const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                                      const ShowcaseAnyKeyframe& keyframe);

// Writes a value at `tMs`, keeping the easing of a key already there; the first value written to
// an empty track becomes a key at 0.
ShowcaseTimeline showcaseWriteTrackValue(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs,
                                         const ShowcaseKeyValue& value);

ShowcaseTimeline showcaseRemoveKeyframe(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs);

ShowcaseTimeline showcaseSetEasing(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs,
                                   const ShowcaseEasing& easing);

struct ShowcaseKeyMove {
    ShowcaseTrackId track = ShowcaseTrackId::camera;
    int64_t fromMs = 0;
    int64_t toMs = 0;
};

// Moves (or copies) keys track by track, each target clamped into the length. Keys that land on
// one time leave one key there: the one whose move comes last.
ShowcaseTimeline showcaseMoveKeys(const ShowcaseTimeline& timeline, const std::vector<ShowcaseKeyMove>& moves,
                                  bool copy);

// The settings replaced and every key past the new length dropped, on all eight lists.
ShowcaseTimeline showcaseWithSettings(const ShowcaseTimeline& timeline, const ShowcaseSettings& settings);

// Converts the camera keys between orbit and free form so each key keeps its view, and switches
// the mode; the timeline itself when the mode is already `mode`.
ShowcaseTimeline showcaseWithCameraMode(const ShowcaseTimeline& timeline, ShowcaseCameraMode mode,
                                        const ShowcaseStage& stage);

// The keys of the track the lane addresses, as keyframes of any kind.
std::vector<ShowcaseAnyKeyframe> showcaseTrackKeys(const ShowcaseTimeline& timeline, ShowcaseTrackId track);

// The track (for the camera: the list of the camera mode) has a key at exactly tMs.
bool showcaseTrackKeyedAt(const ShowcaseTimeline& timeline, ShowcaseTrackId track, int64_t tMs);

}  // namespace vd
