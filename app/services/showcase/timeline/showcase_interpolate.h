// Sampling of keyed values: eased cubic Hermite curves whose tangents come from the neighbouring
// keys, angles along the shortest turn, colours through OKLCH.
#pragma once

#include "services/showcase/timeline/showcase_easing.h"
#include "services/showcase/timeline/showcase_keyframe.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace vd {

// The value at time `t` of keys at `times` (ascending) with `values` and the `easings` of the
// segments they start; all three of one length, at least 1. `angle` unwraps degrees so each
// step takes the shortest turn (the result is not folded back into 0..360); `clampExtrema`
// gives a key that is a peak or a trough a flat tangent, so the curve never overshoots it.
double sampleScalar(std::span<const int64_t> times, std::span<const double> values,
                    std::span<const ShowcaseEasing> easings, double t, bool angle = false, bool clampExtrema = true);

// Slope at key `i` in value units per ms.
double showcaseTangent(std::span<const int64_t> times, std::span<const double> values, size_t i, bool clampExtrema);

// Each component by sampleScalar without clamped extrema.
glm::dvec3 sampleVector(std::span<const int64_t> times, std::span<const glm::dvec3> vectors,
                        std::span<const ShowcaseEasing> easings, double t);

// Opaque ARGB colours interpolated in OKLCH; a grey key takes the hue of its nearest coloured key.
uint32_t sampleColour(std::span<const int64_t> times, std::span<const uint32_t> colours,
                      std::span<const ShowcaseEasing> easings, double t);

// (L, C, h) of an sRGB colour, hue in degrees 0..360; alpha is ignored.
glm::dvec3 toOklch(uint32_t argb);
// The opaque sRGB colour of (L, C, h); linear channels are clamped into 0..1.
uint32_t fromOklch(double lightness, double chroma, double hueDeg);

// The index of the key nearest to `k` (earlier first at each distance) whose chroma is at least
// 0.02, or none.
std::optional<size_t> showcaseNearestChromatic(std::span<const glm::dvec3> lch, size_t k);

// The value of a stepped channel: the last key at or before `t`, else the first key's.
template <typename Key, typename Field>
auto showcaseStepAt(const ShowcaseTrack<Key>& keys, double t, Field field) {
    auto result = field(keys.front().value);
    for (const ShowcaseKeyframe<Key>& key : keys) {
        if (static_cast<double>(key.tMs) <= t) result = field(key.value);
    }
    return result;
}

}  // namespace vd
