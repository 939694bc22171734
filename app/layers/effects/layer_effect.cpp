/*
 * Forwards each common question about an effect to whichever kind is held, by visiting the variant
 * with a generic lambda. Nothing is cached, so the answers come from the held record itself.
 * copyWith and scaledBy wrap the changed record in a new LayerEffect and leave this one as it was.
 */
#include "layers/effects/layer_effect.h"

#include <nlohmann/json.hpp>
#include <type_traits>

namespace vd {
namespace {

// The extrude guards its clamps behind accessors; every other kind is a plain record.
template <typename E>
constexpr bool kAccessors = std::is_same_v<E, ExtrudeEffect>;

}  // namespace

std::string_view LayerEffect::type() const {
    // The lambda sees a const reference, and a reference type has no members to name, so it is
    // stripped before the static one is read.
    return visit([](const auto& e) { return std::remove_cvref_t<decltype(e)>::type; });
}

EffectCategory LayerEffect::category() const {
    return visit([](const auto& e) { return std::remove_cvref_t<decltype(e)>::category; });
}

const std::string& LayerEffect::id() const {
    // The return type is spelled out because a deduced one would return a copy, and id() would
    // then hand out a reference to a dead temporary.
    return visit([](const auto& e) -> const std::string& {
        // The choice must be made at compile time: the branch not taken would not compile for the
        // kind at hand.
        if constexpr (kAccessors<std::remove_cvref_t<decltype(e)>>)
            return e.id();
        else
            return e.id;
    });
}

bool LayerEffect::isEnabled() const {
    return visit([](const auto& e) {
        if constexpr (kAccessors<std::remove_cvref_t<decltype(e)>>)
            return e.isEnabled();
        else
            return e.isEnabled;
    });
}

double LayerEffect::opacity() const {
    return visit([](const auto& e) {
        if constexpr (kAccessors<std::remove_cvref_t<decltype(e)>>)
            return e.opacity();
        else
            return e.opacity;
    });
}

BlendMode LayerEffect::blendMode() const {
    return visit([](const auto& e) {
        if constexpr (kAccessors<std::remove_cvref_t<decltype(e)>>)
            return e.blendMode();
        else
            return e.blendMode;
    });
}

LayerEffect LayerEffect::copyWith(std::optional<bool> isEnabled, std::optional<double> opacity,
                                  std::optional<BlendMode> blendMode) const {
    // Relies on each kind taking these three arguments first and defaulting the rest to "keep".
    // Wrapping in LayerEffect gives the visitor one return type for all kinds, which std::visit
    // requires.
    return visit([&](const auto& e) { return LayerEffect(e.copyWith(isEnabled, opacity, blendMode)); });
}

LayerEffect LayerEffect::scaledBy(double scale) const {
    return visit([&](const auto& e) { return LayerEffect(e.scaledBy(scale)); });
}

size_t LayerEffect::hash() const {
    return visit([](const auto& e) { return e.hash(); });
}

Json LayerEffect::toJson() const {
    return visit([](const auto& e) { return e.toJson(); });
}

}  // namespace vd
