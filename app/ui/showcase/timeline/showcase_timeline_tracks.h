// The lanes of the timeline: which tracks show, their labels and names, their segments, and the
// easings a key's menu offers.
#pragma once

#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "services/showcase/timeline/showcase_timeline_geometry.h"

#include <QString>

#include <string>
#include <vector>

namespace vd {

// The seven tracks in lane order, without fold unless the device folds and without blur unless
// the blur mode is region.
std::vector<ShowcaseTrackId> showcaseVisibleTracks(bool folds, bool regionBlur);

QString showcaseTrackLabel(ShowcaseTrackId track);

// "camera", "lens", ...: the name used in control identifiers.
std::string showcaseTrackName(ShowcaseTrackId track);

// Segments and lone keys of the lane's list (camera by camera mode).
ShowcaseLaneLayout showcaseLaneLayoutOf(const ShowcaseTimeline& timeline, ShowcaseTrackId track);

struct ShowcaseEasingChoice {
    QString label;
    ShowcaseEasing easing;
};

// Linear, Ease, Ease in, Ease out, Ease in-out, Hold.
std::vector<ShowcaseEasingChoice> showcaseEasingChoices();

}  // namespace vd
