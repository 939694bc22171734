// The hinge angle of a foldable or the lid angle of a laptop: 0 closed, 180 open flat.
#pragma once

#include "framework/values/json.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <algorithm>
#include <optional>

namespace vd {

struct ShowcaseFoldKey {
    double rawAngleDeg = 180.0;  // as constructed

    double angleDeg() const { return std::clamp(rawAngleDeg, 0.0, 180.0); }

    // Keys are compared by their clamped angle, so 180 and 200 are equal.
    bool operator==(const ShowcaseFoldKey& other) const { return angleDeg() == other.angleDeg(); }
    size_t hash() const;

    Json toJson() const;
    static std::optional<ShowcaseFoldKey> fromJson(const Json& value);
    // The clamped angle at `t`; an empty track stands open flat at 180.
    static ShowcaseFoldKey sample(const ShowcaseTrack<ShowcaseFoldKey>& track, double t);
};

}  // namespace vd
