// The decoders of layer effects by their JSON "type". Filled once at start-up
// (registerAllEffectJson) before any document is read; only read afterwards.
#pragma once

#include "framework/values/json.h"
#include "layers/effects/layer_effect.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class EffectRegistry {
  public:
    using Decoder = std::function<LayerEffect(const Json&)>;

    // Replaces any decoder entered before under the same type.
    static void registerDecoder(std::string_view type, Decoder decoder);
    // Throws std::invalid_argument "Unknown effect type: <type>" ("null" when missing) for a
    // type no kind registered; a non-string "type" is a type error; decoders' errors propagate.
    static LayerEffect fromJson(const Json& json);
    // The registered types in the order they were first entered.
    static std::vector<std::string> registeredTypes();
};

// Registers the ten kinds in their fixed order: drop shadow, outer glow, inner shadow, inner
// glow, stroke, colour overlay, bevel and emboss, reflection, extrude, satin.
void registerAllEffectJson();

}  // namespace vd
