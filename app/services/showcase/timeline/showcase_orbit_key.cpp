/*
 * Copies, hashes, stores and samples the key of an orbiting camera. Reading starts from a default
 * key and fills it member by member, so any object yields a complete key, with some members held
 * to a range. Sampling builds its result the same way, asking one track sampler for each member at
 * the same time, with the anchor stepped and the numbers interpolated.
 */
#include "services/showcase/timeline/showcase_orbit_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {

ShowcaseOrbitKey ShowcaseOrbitKey::copyWith(std::optional<ShowcaseAnchor> newAnchor, std::optional<double> newYaw,
                                            std::optional<double> newPitch, std::optional<double> newRoll,
                                            std::optional<double> newDistance, std::optional<double> newPanX,
                                            std::optional<double> newPanY, std::optional<double> newFocal) const {
    constexpr const char* what = "ShowcaseOrbitKey.copyWith";
    // The values are matched to the struct's fields by position, so this list must keep their
    // declaration order; two swapped numbers would still compile.
    return {newAnchor.value_or(anchor),
            showcaseOr(newYaw, yawDeg, what),
            showcaseOr(newPitch, pitchDeg, what),
            showcaseOr(newRoll, rollDeg, what),
            showcaseOr(newDistance, distanceM, what),
            showcaseOr(newPanX, panX, what),
            showcaseOr(newPanY, panY, what),
            showcaseOr(newFocal, focalMm, what)};
}

size_t ShowcaseOrbitKey::hash() const {
    // The anchor is hashed through its integer value and seeds the chain that the seven numbers
    // then extend.
    size_t h = std::hash<int>{}(static_cast<int>(anchor));
    for (const double value : {yawDeg, pitchDeg, rollDeg, distanceM, panX, panY, focalMm})
        h = hashCombine(h, showcaseHashReal(value));
    return h;
}

Json ShowcaseOrbitKey::toJson() const {
    // Names and values alternate in one argument list and are appended in this order, so a new
    // member needs both its name and its value.
    return showcase_json::jsonObject("anchor", std::string(showcaseAnchorId(anchor)), "yaw", jsonDouble(yawDeg),
                                     "pitch", jsonDouble(pitchDeg), "roll", jsonDouble(rollDeg), "distance",
                                     jsonDouble(distanceM), "panX", jsonDouble(panX), "panY", jsonDouble(panY), "focal",
                                     jsonDouble(focalMm));
}

std::optional<ShowcaseOrbitKey> ShowcaseOrbitKey::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    const Json* anchorMember = member(value, "anchor");
    ShowcaseOrbitKey key;
    // A missing anchor and one that cannot be parsed both become the device centre, so an unknown
    // anchor does not lose the rest of the key.
    key.anchor = anchorMember ? showcaseAnchorParse(*anchorMember).value_or(ShowcaseAnchor::deviceCenter)
                              : ShowcaseAnchor::deviceCenter;
    key.yawDeg = real(value, "yaw", 0.0);
    // Pitch is kept short of straight up or down, so 120 reads as 89. Yaw and roll are taken
    // without limits, as they may run past a full turn.
    key.pitchDeg = clampedReal(value, "pitch", 0.0, -89.0, 89.0);
    key.rollDeg = real(value, "roll", 0.0);
    // The fallback equals the struct's initial distance, as the other fallbacks here equal theirs;
    // change both places together.
    key.distanceM = clampedReal(value, "distance", 0.36, 0.03, 10.0);
    key.panX = real(value, "panX", 0.0);
    key.panY = real(value, "panY", 0.0);
    key.focalMm = clampedReal(value, "focal", 50.0, 10.0, 300.0);
    return key;
}

ShowcaseOrbitKey ShowcaseOrbitKey::sample(const ShowcaseTrack<ShowcaseOrbitKey>& track, double t) {
    // An empty track is answered before a sampler is built on it.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseOrbitKey> s(track, t);
    ShowcaseOrbitKey key;
    // Anchors are named points with nothing in between, so this member jumps from key to key
    // instead of blending.
    key.anchor = s.stepped([](const ShowcaseOrbitKey& k) { return k.anchor; });
    // Yaw and roll are sampled as angles: from 350 to 10 the camera turns 20 degrees onwards, not
    // 340 back. Pitch is read within -89..89, never crosses the wrap, and is sampled as a plain
    // number.
    key.yawDeg = s.scalar([](const ShowcaseOrbitKey& k) { return k.yawDeg; }, true);
    key.pitchDeg = s.scalar([](const ShowcaseOrbitKey& k) { return k.pitchDeg; });
    key.rollDeg = s.scalar([](const ShowcaseOrbitKey& k) { return k.rollDeg; }, true);
    key.distanceM = s.scalar([](const ShowcaseOrbitKey& k) { return k.distanceM; });
    key.panX = s.scalar([](const ShowcaseOrbitKey& k) { return k.panX; });
    key.panY = s.scalar([](const ShowcaseOrbitKey& k) { return k.panY; });
    key.focalMm = s.scalar([](const ShowcaseOrbitKey& k) { return k.focalMm; });
    return key;
}

}  // namespace vd
