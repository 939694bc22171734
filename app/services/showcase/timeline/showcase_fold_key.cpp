/*
 * Hashes, stores and samples a hinge angle, working from the clamped angle so that hashing and
 * saving agree with equality.
 */
#include "services/showcase/timeline/showcase_fold_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t ShowcaseFoldKey::hash() const {
    // Raw angles of 180 and 200 compare equal, so both must hash as 180.
    return showcaseHashReal(angleDeg());
}

Json ShowcaseFoldKey::toJson() const {
    return showcase_json::jsonObject("angle", jsonDouble(angleDeg()));
}

std::optional<ShowcaseFoldKey> ShowcaseFoldKey::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    // An object without an angle still gives a key, open flat at 180; only a non-object gives
    // none.
    return ShowcaseFoldKey{showcase_json::clampedReal(value, "angle", 180.0, 0.0, 180.0)};
}

ShowcaseFoldKey ShowcaseFoldKey::sample(const ShowcaseTrack<ShowcaseFoldKey>& track, double t) {
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseFoldKey> s(track, t);
    // Holds the result within 0..180 whatever the sampler returns.
    return {std::clamp(s.scalar([](const ShowcaseFoldKey& k) { return k.angleDeg(); }), 0.0, 180.0)};
}

}  // namespace vd
