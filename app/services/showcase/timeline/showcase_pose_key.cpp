/*
 * Builds, hashes, stores and samples one pose of six doubles. Sampling hands one selector per
 * member to a single sampler, so each member is worked out on its own, while JSON reading fills
 * gaps with zero, the rest pose. The braced returns depend on the declaration order yaw, pitch,
 * roll, x, y, z.
 */
#include "services/showcase/timeline/showcase_pose_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {

ShowcasePoseKey ShowcasePoseKey::copyWith(std::optional<double> newYaw, std::optional<double> newPitch,
                                          std::optional<double> newRoll, std::optional<double> newX,
                                          std::optional<double> newY, std::optional<double> newZ) const {
    constexpr const char* what = "ShowcasePoseKey.copyWith";
    // All six members are doubles, so a swapped pair here would still compile and silently
    // exchange two axes.
    return {showcaseOr(newYaw, yawDeg, what),   showcaseOr(newPitch, pitchDeg, what),
            showcaseOr(newRoll, rollDeg, what), showcaseOr(newX, x, what),
            showcaseOr(newY, y, what),          showcaseOr(newZ, z, what)};
}

size_t ShowcasePoseKey::hash() const {
    size_t h = 0;
    for (const double value : {yawDeg, pitchDeg, rollDeg, x, y, z}) h = hashCombine(h, showcaseHashReal(value));
    return h;
}

Json ShowcasePoseKey::toJson() const {
    return showcase_json::jsonObject("yaw", jsonDouble(yawDeg), "pitch", jsonDouble(pitchDeg), "roll",
                                     jsonDouble(rollDeg), "x", jsonDouble(x), "y", jsonDouble(y), "z", jsonDouble(z));
}

std::optional<ShowcasePoseKey> ShowcasePoseKey::fromJson(const Json& value) {
    using showcase_json::real;
    // A value that is no object gives none, but an object with members left out is a pose: {"yaw":
    // 30} reads as yaw 30 and zero elsewhere.
    if (!value.is_object()) return std::nullopt;
    return ShowcasePoseKey{real(value, "yaw", 0.0), real(value, "pitch", 0.0), real(value, "roll", 0.0),
                           real(value, "x", 0.0),   real(value, "y", 0.0),     real(value, "z", 0.0)};
}

ShowcasePoseKey ShowcasePoseKey::sample(const ShowcaseTrack<ShowcasePoseKey>& track, double t) {
    // An empty track has no key to sample, so the rest pose is returned before a sampler is built.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcasePoseKey> s(track, t);
    ShowcasePoseKey key;
    // The three angles pass true as the second argument and the offsets leave it at its default;
    // keep that split when adding a member.
    key.yawDeg = s.scalar([](const ShowcasePoseKey& k) { return k.yawDeg; }, true);
    key.pitchDeg = s.scalar([](const ShowcasePoseKey& k) { return k.pitchDeg; }, true);
    key.rollDeg = s.scalar([](const ShowcasePoseKey& k) { return k.rollDeg; }, true);
    key.x = s.scalar([](const ShowcasePoseKey& k) { return k.x; });
    key.y = s.scalar([](const ShowcasePoseKey& k) { return k.y; });
    key.z = s.scalar([](const ShowcasePoseKey& k) { return k.z; });
    return key;
}

}  // namespace vd
