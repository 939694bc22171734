/*
 * Reads, writes and samples the backdrop colour, keeping it as a packed integer in memory and as
 * text in JSON.
 */
#include "services/showcase/timeline/showcase_backdrop_key.h"

#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {

Json ShowcaseBackdropKey::toJson() const {
    return showcase_json::jsonObject("color", showcase_json::colourTextOf(color));
}

std::optional<ShowcaseBackdropKey> ShowcaseBackdropKey::fromJson(const Json& value) {
    // A failed read gives no key at all, not one with the default colour, so the caller can tell
    // bad input from a real choice.
    const std::optional<uint32_t> colour = showcase_json::colourText(showcase_json::member(value, "color"));
    if (!colour) return std::nullopt;
    return ShowcaseBackdropKey{*colour};
}

ShowcaseBackdropKey ShowcaseBackdropKey::sample(const ShowcaseTrack<ShowcaseBackdropKey>& track, double t) {
    // Returns the default colour before a sampler is built on a track without keys.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseBackdropKey> s(track, t);
    return {s.colour([](const ShowcaseBackdropKey& k) { return k.color; })};
}

}  // namespace vd
