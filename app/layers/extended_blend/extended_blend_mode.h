// The blend modes beyond the canvas's own, drawn by the extended blend shader (or, for
// dissolve, by its own noise pass).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class ExtendedBlendMode {
    linearBurn,
    linearDodge,
    linearLight,
    vividLight,
    pinLight,
    hardMix,
    subtract,
    divide,
    darkerColor,
    lighterColor,
    dissolve,
};

inline constexpr int kExtendedBlendModeCount = 11;

// The menu sections the modes sit in beside the canvas modes.
enum class ExtendedBlendGroup { darken, lighten, contrast, inversion, dissolve };

std::string_view extendedBlendModeName(ExtendedBlendMode mode);
// The mode whose name is exactly `name`, or none.
std::optional<ExtendedBlendMode> extendedBlendModeFromName(std::string_view name);
// "Linear Burn", "Linear Dodge (Add)", ...
std::string_view extendedBlendModeLabel(ExtendedBlendMode mode);
ExtendedBlendGroup extendedBlendModeGroup(ExtendedBlendMode mode);
// The code the extended blend shader takes; below 0 when the shader does not draw the mode.
int extendedBlendModeShaderCode(ExtendedBlendMode mode);

// "ExtendedBlendMode." and "ExtendedBlendGroup." followed by the value's name.
std::string extendedBlendModeText(ExtendedBlendMode mode);
std::string extendedBlendGroupText(ExtendedBlendGroup group);

}  // namespace vd
