// The end of a gesture that changes the video length, shared by the inspector's Duration row and
// the timeline's end edge. During the gesture the live Showcase carries the dragged length (and
// misses the keys past it); at the end the user is asked before keys go, and one step "Video
// length" is recorded that applies the final length to the Showcase the gesture started from.
#pragma once

#include "services/showcase/timeline/showcase_timeline.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class ProviderContainer;

inline constexpr int64_t kShowcaseShortestMs = 1000;
inline constexpr int64_t kShowcaseLongestMs = 30000;

// The number of keys of the seven lanes (camera by camera mode) whose time is after `endMs`; a key
// exactly at the end stays and is not counted.
int showcaseKeysPastEnd(const ShowcaseTimeline& timeline, int64_t endMs);

// The timeline with the length `durationMs` (kept within 1000..30000) and without keys past it.
ShowcaseTimeline showcaseWithLength(const ShowcaseTimeline& timeline, int64_t durationMs);

// Ends a length gesture that started on `start` and now stands at `final`. Nothing is recorded
// when either is absent. When keys of `start` lie past final's length the user is asked first; a
// refusal writes `start` back unrecorded. Otherwise `start` is written back and one step "Video
// length" applies final's length to it. Closing `context` while the question is open writes
// `start` back, and the later answer changes nothing. `done` runs once the gesture is over.
// With `restoreWhileAsking` (the timeline's end edge) `start` is back on screen during the
// question; otherwise (the inspector's Duration row) the dragged length stays until the answer.
void endShowcaseLengthEdit(QWidget* context, ProviderContainer& providers, std::optional<ShowcaseTimeline> start,
                           std::optional<ShowcaseTimeline> final, std::function<void()> done = {},
                           bool restoreWhileAsking = false);

}  // namespace vd
