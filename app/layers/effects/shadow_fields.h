// The members both shadows carry after the common header (fill, offset, global light, blur and a
// size: spread outside the body, choke inside), written and hashed alike.
#pragma once

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_common.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vd::shadow_fields {

template <typename Shadow>
size_t hash(const Shadow& shadow, double size) {
    size_t seed =
        effect_common::hashHeader(Shadow::type, shadow.id, shadow.isEnabled, shadow.opacity, shadow.blendMode);
    seed = hashCombine(seed, shadow.fillStyle.hash());
    seed = hashCombine(seed, shadow.offset.hash());
    seed = hashCombine(seed, shadow.useGlobalLight ? 1 : 0);
    seed = hashCombine(seed, hashDouble(shadow.blur));
    return hashCombine(seed, hashDouble(size));
}

template <typename Shadow>
Json toJson(const Shadow& shadow, std::string_view sizeKey, double size) {
    Json json = effect_common::header(Shadow::type, shadow.id, shadow.isEnabled, shadow.opacity, shadow.blendMode);
    json["fillStyle"] = effect_common::fillJson(shadow.fillStyle);
    json["offsetDx"] = jsonDouble(shadow.offset.dx);
    json["offsetDy"] = jsonDouble(shadow.offset.dy);
    if (shadow.useGlobalLight) json["useGlobalLight"] = true;
    json["blur"] = jsonDouble(shadow.blur);
    json[sizeKey] = jsonDouble(size);
    return json;
}

}  // namespace vd::shadow_fields
