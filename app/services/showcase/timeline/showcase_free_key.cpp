/*
 * Copies, hashes, stores and samples the position, target, roll and focal length of a free camera.
 * Copying refuses non-finite numbers by throwing, whereas reading JSON replaces what it cannot use
 * with defaults. Sampling builds a fresh key from a track, one member at a time, each through its
 * own accessor.
 */
#include "services/showcase/timeline/showcase_free_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Throws at the first component that is not finite, so no partly checked vector is returned.
glm::dvec3 finiteVector(const glm::dvec3& v) {
    for (int i = 0; i < 3; ++i) showcaseFinite(v[i], "ShowcaseFreeKey.copyWith");
    return v;
}

}  // namespace

ShowcaseFreeKey ShowcaseFreeKey::copyWith(std::optional<glm::dvec3> newPosition, std::optional<glm::dvec3> newTarget,
                                          std::optional<double> newRoll, std::optional<double> newFocal) const {
    constexpr const char* what = "ShowcaseFreeKey.copyWith";
    // The values fill the members by position, so they must follow the declaration order; swapping
    // roll and focal length would still compile. Ranges are not applied: a focal length of 5 is
    // kept here, although reading limits it to 10..300.
    return {newPosition ? finiteVector(*newPosition) : position, newTarget ? finiteVector(*newTarget) : target,
            showcaseOr(newRoll, rollDeg, what), showcaseOr(newFocal, focalMm, what)};
}

size_t ShowcaseFreeKey::hash() const {
    // Covers the same four members as the defaulted equality; a member added to the struct belongs
    // here as well.
    return hashCombine(
        hashCombine(hashCombine(showcaseHashVector(position), showcaseHashVector(target)), showcaseHashReal(rollDeg)),
        showcaseHashReal(focalMm));
}

Json ShowcaseFreeKey::toJson() const {
    using namespace showcase_json;
    return showcase_json::jsonObject("position", vectorJson(position), "target", vectorJson(target), "roll",
                                     jsonDouble(rollDeg), "focal", jsonDouble(focalMm));
}

std::optional<ShowcaseFreeKey> ShowcaseFreeKey::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    ShowcaseFreeKey key;
    // The fresh key supplies the fallback, so an absent position becomes the default (0, 0, 0.36)
    // instead of failing the read.
    key.position = vector(member(value, "position")).value_or(key.position);
    key.target = vector(member(value, "target")).value_or(key.target);
    key.rollDeg = real(value, "roll", 0.0);
    key.focalMm = clampedReal(value, "focal", 50.0, 10.0, 300.0);
    return key;
}

ShowcaseFreeKey ShowcaseFreeKey::sample(const ShowcaseTrack<ShowcaseFreeKey>& track, double t) {
    // A track without keys gives the default camera, and the sampler is never built on an empty
    // track.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseFreeKey> s(track, t);
    ShowcaseFreeKey key;
    key.position = s.vector([](const ShowcaseFreeKey& k) { return k.position; });
    key.target = s.vector([](const ShowcaseFreeKey& k) { return k.target; });
    key.rollDeg = s.scalar([](const ShowcaseFreeKey& k) { return k.rollDeg; }, true);
    key.focalMm = s.scalar([](const ShowcaseFreeKey& k) { return k.focalMm; });
    return key;
}

}  // namespace vd
