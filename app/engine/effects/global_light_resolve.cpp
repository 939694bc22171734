/*
 * Gives shadows and bevels that follow the global light its direction, on copies.
 * resolveGlobalLightAll asks resolveGlobalLight about each effect, and an empty answer means
 * unchanged, which lets the list stay uncopied until the first real change.
 */
#include "engine/effects/global_light_resolve.h"

#include <cmath>
#include <numbers>

namespace vd {
namespace {

template <typename Shadow>
std::optional<LayerEffect> resolvedShadow(const Shadow& shadow, const GlobalLight& light) {
    if (!shadow.useGlobalLight) return std::nullopt;
    // The light sets the direction only; the shadow keeps its own length.
    const EffectOffset offset = shadowOffsetFor(light, std::hypot(shadow.offset.dx, shadow.offset.dy));
    if (offset == shadow.offset) return std::nullopt;
    Shadow copy = shadow;
    copy.offset = offset;
    return LayerEffect(std::move(copy));
}

}  // namespace

EffectOffset shadowOffsetFor(const GlobalLight& light, double distance) {
    const double theta = light.angle * std::numbers::pi / 180.0;
    // With y pointing down, a light at 90 degrees and distance 10 gives about (0, 10), a shadow
    // straight below.
    return EffectOffset{-std::cos(theta) * distance, std::sin(theta) * distance};
}

std::optional<LayerEffect> resolveGlobalLight(const LayerEffect& effect, const GlobalLight& light) {
    if (const auto* shadow = effect.get<DropShadowEffect>()) return resolvedShadow(*shadow, light);
    if (const auto* shadow = effect.get<InnerShadowEffect>()) return resolvedShadow(*shadow, light);
    const auto* bevel = effect.get<BevelEmbossEffect>();
    if (!bevel || !bevel->useGlobalLight) return std::nullopt;
    const double angle = light.angle * std::numbers::pi / 180.0;
    // The light's angle is in degrees and the bevel's in radians, so it is converted before
    // comparing; altitude is taken as it is.
    if (bevel->angle == angle && bevel->altitude == light.altitude) return std::nullopt;
    BevelEmbossEffect copy = *bevel;
    copy.angle = angle;
    copy.altitude = light.altitude;
    return LayerEffect(std::move(copy));
}

// The result refers to effects or to storage, so both must outlive its use.
const std::vector<LayerEffect>& resolveGlobalLightAll(const std::vector<LayerEffect>& effects, const GlobalLight& light,
                                                      std::vector<LayerEffect>& storage) {
    bool copied = false;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        std::optional<LayerEffect> resolved = resolveGlobalLight(effects[i], light);
        if (!resolved) continue;
        if (!copied) {
            storage = effects;
            copied = true;
        }
        storage[i] = std::move(*resolved);
    }
    return copied ? storage : effects;
}

}  // namespace vd
