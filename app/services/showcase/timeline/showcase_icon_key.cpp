/*
 * Copies, hashes, stores and samples how an icon is shown: its slot, scale, offsets, glow and
 * opacity. Reading JSON limits scale, glow and opacity but takes the offsets without a range.
 * Sampling treats the slot as a stepped choice and the rest as numbers, and an empty track gives
 * the default key.
 */
#include "services/showcase/timeline/showcase_icon_key.h"

#include "framework/values/json_number.h"
#include "services/showcase/timeline/showcase_finite.h"
#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"
#include "services/showcase/timeline/showcase_json_write.h"
#include "services/showcase/timeline/showcase_track_sampler.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

ShowcaseIconKey ShowcaseIconKey::copyWith(std::optional<ShowcaseIconSlot> newSlot, std::optional<double> newScale,
                                          std::optional<double> newGlow, std::optional<double> newOpacity) const {
    constexpr const char* what = "ShowcaseIconKey.copyWith";
    // Filled by position in declaration order, with the offsets between scale and glow. They have
    // no parameter of their own, so the current ones are carried over; to change them, assign the
    // members directly.
    return {newSlot.value_or(slot),          showcaseOr(newScale, scale, what),    offsetX, offsetY,
            showcaseOr(newGlow, glow, what), showcaseOr(newOpacity, opacity, what)};
}

size_t ShowcaseIconKey::hash() const {
    size_t h = std::hash<int>{}(static_cast<int>(slot));
    // Goes through showcaseHashReal because equality treats -0.0 and 0.0 as the same offset.
    for (const double value : {scale, offsetX, offsetY, glow, opacity}) h = hashCombine(h, showcaseHashReal(value));
    return h;
}

Json ShowcaseIconKey::toJson() const {
    // Names and values alternate, and each name must match the one `fromJson` looks up.
    return showcase_json::jsonObject("slot", slot == ShowcaseIconSlot::grid ? "grid" : "dock", "scale",
                                     jsonDouble(scale), "offsetX", jsonDouble(offsetX), "offsetY", jsonDouble(offsetY),
                                     "glow", jsonDouble(glow), "opacity", jsonDouble(opacity));
}

std::optional<ShowcaseIconKey> ShowcaseIconKey::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    ShowcaseIconKey key;
    // Only the exact text "grid" selects the grid; a missing, non-text or unknown slot becomes
    // dock, the member's default.
    key.slot = text(member(value, "slot")) == "grid" ? ShowcaseIconSlot::grid : ShowcaseIconSlot::dock;
    key.scale = clampedReal(value, "scale", 1.0, 0.0, 4.0);
    key.offsetX = real(value, "offsetX", 0.0);
    key.offsetY = real(value, "offsetY", 0.0);
    key.glow = clampedReal(value, "glow", 0.0, 0.0, 1.0);
    key.opacity = clampedReal(value, "opacity", 1.0, 0.0, 1.0);
    return key;
}

ShowcaseIconKey ShowcaseIconKey::sample(const ShowcaseTrack<ShowcaseIconKey>& track, double t) {
    if (track.empty()) return {};
    ShowcaseTrackSampler<ShowcaseIconKey> s(track, t);
    ShowcaseIconKey key;
    // A slot has no halfway state, so it is stepped rather than blended like the numbers below.
    key.slot = s.stepped([](const ShowcaseIconKey& k) { return k.slot; });
    key.scale = s.scalar([](const ShowcaseIconKey& k) { return k.scale; });
    key.offsetX = s.scalar([](const ShowcaseIconKey& k) { return k.offsetX; });
    key.offsetY = s.scalar([](const ShowcaseIconKey& k) { return k.offsetY; });
    // Glow and opacity are held to 0..1 again after sampling, since keys built in code or by
    // `copyWith` may lie outside it: a sampled opacity of 1.2 becomes 1.
    key.glow = std::clamp(s.scalar([](const ShowcaseIconKey& k) { return k.glow; }), 0.0, 1.0);
    key.opacity = std::clamp(s.scalar([](const ShowcaseIconKey& k) { return k.opacity; }), 0.0, 1.0);
    return key;
}

}  // namespace vd
