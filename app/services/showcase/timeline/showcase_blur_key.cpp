/*
 * Copies, compares, hashes, stores and samples the five numbers of a blur region. They are read
 * through accessors and handed to the constructor by position, as centre x, centre y, radius,
 * feather and strength. All five are doubles, so the compiler would not notice two of them
 * swapped.
 */
#include "services/showcase/timeline/showcase_blur_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

namespace vd {

// Fields left at none keep their present value; the label passed along names this method to the
// helper.
ShowcaseBlurKey ShowcaseBlurKey::copyWith(std::optional<double> newCx, std::optional<double> newCy,
                                          std::optional<double> newRadius, std::optional<double> newFeather,
                                          std::optional<double> newStrength) const {
    constexpr const char* what = "ShowcaseBlurKey.copyWith";
    return {showcaseOr(newCx, cx(), what), showcaseOr(newCy, cy(), what), showcaseOr(newRadius, radius(), what),
            showcaseOr(newFeather, feather(), what), showcaseOr(newStrength, strength(), what)};
}

bool ShowcaseBlurKey::operator==(const ShowcaseBlurKey& other) const {
    return cx() == other.cx() && cy() == other.cy() && radius() == other.radius() && feather() == other.feather() &&
           strength() == other.strength();
}

// Covers the same five values as operator==, in a fixed order, so exchanging cx and cy changes the
// input.
size_t ShowcaseBlurKey::hash() const {
    size_t h = 0;
    for (const double value : {cx(), cy(), radius(), feather(), strength()})
        h = hashCombine(h, showcaseHashReal(value));
    return h;
}

Json ShowcaseBlurKey::toJson() const {
    return showcase_json::jsonObject("cx", jsonDouble(cx()), "cy", jsonDouble(cy()), "radius", jsonDouble(radius()),
                                     "feather", jsonDouble(feather()), "strength", jsonDouble(strength()));
}

std::optional<ShowcaseBlurKey> ShowcaseBlurKey::fromJson(const Json& value) {
    using showcase_json::real;
    // Only a value that isn't an object is refused. The fields are read one by one with their own
    // fallbacks, so an empty object still gives a key: centre 0.5, 0.5, radius 0.35, feather 0.5
    // and strength 0.012.
    if (!value.is_object()) return std::nullopt;
    return ShowcaseBlurKey{real(value, "cx", 0.5), real(value, "cy", 0.5), real(value, "radius", 0.35),
                           real(value, "feather", 0.5), real(value, "strength", 0.012)};
}

ShowcaseBlurKey ShowcaseBlurKey::sample(const ShowcaseTrack<ShowcaseBlurKey>& track, double t) {
    // A track without keys gives the default key; otherwise one sampler, fixed at time t, serves
    // all five fields.
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseBlurKey> s(track, t);
    return {s.scalar([](const ShowcaseBlurKey& k) { return k.cx(); }),
            s.scalar([](const ShowcaseBlurKey& k) { return k.cy(); }),
            s.scalar([](const ShowcaseBlurKey& k) { return k.radius(); }),
            s.scalar([](const ShowcaseBlurKey& k) { return k.feather(); }),
            s.scalar([](const ShowcaseBlurKey& k) { return k.strength(); })};
}

}  // namespace vd
