#include "layers/effects/blend_choice.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace vd {

size_t hashBlendChoice(const BlendChoice& choice) {
    if (const auto* native = std::get_if<NativeBlend>(&choice))
        return hashCombine(std::hash<std::string_view>{}("native"), static_cast<size_t>(native->mode));
    return hashCombine(std::hash<std::string_view>{}("extended"),
                       static_cast<size_t>(std::get<ExtendedBlend>(choice).mode));
}

std::string encodeBlendChoice(const BlendChoice& choice) {
    if (const auto* native = std::get_if<NativeBlend>(&choice))
        return "native:" + std::string(blendModeName(native->mode));
    return "extended:" + std::string(extendedBlendModeName(std::get<ExtendedBlend>(choice).mode));
}

std::optional<BlendChoice> decodeBlendChoice(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string kind = text.substr(0, colon);
    const std::string name = text.substr(colon + 1);
    if (kind == "native") {
        for (int i = 0; i < blendModeCount; ++i) {
            const BlendMode mode = *blendModeFromIndex(i);
            if (blendModeName(mode) == name) return NativeBlend{mode};
        }
        return std::nullopt;
    }
    if (kind != "extended") return std::nullopt;
    if (const std::optional<ExtendedBlendMode> mode = extendedBlendModeFromName(name)) return ExtendedBlend{*mode};
    return std::nullopt;
}

}  // namespace vd
