/*
 * Copies, hashes, stores and samples the aperture and focus of a camera. Reading replaces an
 * unusable number with its default, whereas copying throws on one that is not finite. In sampling,
 * the two numbers go through the shared track sampler, while the focus point, which a key may
 * lack, is worked out separately from just the two keys around the time.
 */
#include "services/showcase/timeline/showcase_lens_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

#include <array>

namespace vd {

ShowcaseLensKey ShowcaseLensKey::copyWith(std::optional<double> newFStop, std::optional<double> newOffset,
                                          std::optional<glm::dvec3> newPoint, bool clearFocusPoint) const {
    constexpr const char* what = "ShowcaseLensKey.copyWith";
    // An absent argument means keep the current point, so it cannot also mean remove it; that is
    // what the flag is for. When the flag is set, a given point is ignored without being checked.
    std::optional<glm::dvec3> point = focusPoint;
    if (clearFocusPoint) {
        point.reset();
    } else if (newPoint) {
        for (int i = 0; i < 3; ++i) showcaseFinite((*newPoint)[i], what);
        point = newPoint;
    }
    return {showcaseOr(newFStop, fStop, what), showcaseOr(newOffset, focusOffsetM, what), point};
}

size_t ShowcaseLensKey::hash() const {
    return hashCombine(hashCombine(showcaseHashReal(fStop), showcaseHashReal(focusOffsetM)),
                       showcaseHashOptional(focusPoint, showcaseHashVector));
}

Json ShowcaseLensKey::toJson() const {
    Json json{{"fStop", jsonDouble(fStop)}, {"focusOffset", jsonDouble(focusOffsetM)}};
    if (focusPoint) json["focusPoint"] = showcase_json::vectorJson(*focusPoint);
    return json;
}

std::optional<ShowcaseLensKey> ShowcaseLensKey::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    // A missing or malformed focus point does not reject the key; it only leaves the key without a
    // point. An fStop of 0.5 reads as 1, and one given as text reads as 4.
    return ShowcaseLensKey{clampedReal(value, "fStop", 4.0, 1.0, 22.0), real(value, "focusOffset", 0.0),
                           vector(member(value, "focusPoint"))};
}

std::optional<glm::dvec3> ShowcaseLensKey::samplePoint(const ShowcaseTrack<ShowcaseLensKey>& track, double t) {
    // These two returns leave only times strictly between the first and last key, so the track has
    // at least two keys and the search stops with i + 1 still in range.
    if (t <= static_cast<double>(track.front().tMs)) return track.front().value.focusPoint;
    if (t >= static_cast<double>(track.back().tMs)) return track.back().value.focusPoint;
    size_t i = 0;
    while (i + 1 < track.size() && static_cast<double>(track[i + 1].tMs) <= t) ++i;
    const ShowcaseKeyframe<ShowcaseLensKey>& from = track[i];
    const ShowcaseKeyframe<ShowcaseLensKey>& to = track[i + 1];
    if (!from.value.focusPoint) return std::nullopt;
    if (!to.value.focusPoint) return from.value.focusPoint;
    const std::array<int64_t, 2> times{from.tMs, to.tMs};
    // Only the starting key's easing shapes the segment; the second entry is there because
    // sampleScalar wants all its arrays of one length.
    const std::array<ShowcaseEasing, 2> easings{from.easing, to.easing};
    glm::dvec3 point;
    for (int axis = 0; axis < 3; ++axis) {
        const std::array<double, 2> values{(*from.value.focusPoint)[axis], (*to.value.focusPoint)[axis]};
        // With just two keys both tangents equal the slope between them, so the curve becomes a
        // straight line and the easing alone sets the pace along it.
        point[axis] = sampleScalar(times, values, easings, t);
    }
    return point;
}

ShowcaseLensKey ShowcaseLensKey::sample(const ShowcaseTrack<ShowcaseLensKey>& track, double t) {
    // Must come first, because samplePoint reads the front and back keys without checking for an
    // empty track.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseLensKey> s(track, t);
    return {s.scalar([](const ShowcaseLensKey& k) { return k.fStop; }),
            s.scalar([](const ShowcaseLensKey& k) { return k.focusOffsetM; }), samplePoint(track, t)};
}

}  // namespace vd
