// The blend of one side of a bevel: a canvas blend mode or an extended blend mode, stored as
// "native:<mode>" or "extended:<mode>".
#pragma once

#include "framework/canvas/blend_mode.h"
#include "framework/values/json.h"
#include "layers/extended_blend/extended_blend_mode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <variant>

namespace vd {

struct NativeBlend {
    BlendMode mode = BlendMode::srcOver;
    bool operator==(const NativeBlend& other) const = default;
};

struct ExtendedBlend {
    ExtendedBlendMode mode = ExtendedBlendMode::linearBurn;
    bool operator==(const ExtendedBlend& other) const = default;
};

using BlendChoice = std::variant<NativeBlend, ExtendedBlend>;

size_t hashBlendChoice(const BlendChoice& choice);
std::string encodeBlendChoice(const BlendChoice& choice);
// None for anything but a known "native:" or "extended:" name (the name is all after the first ':').
std::optional<BlendChoice> decodeBlendChoice(const Json& value);

}  // namespace vd
