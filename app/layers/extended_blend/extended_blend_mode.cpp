/*
 * Answers every question about an extended blend mode from one constant table indexed by the enum
 * value. Names and labels are views of string literals, so they stay valid for the whole run of
 * the program.
 */
#include "layers/extended_blend/extended_blend_mode.h"

#include <array>

namespace vd {
namespace {

struct ModeInfo {
    std::string_view name;
    std::string_view label;
    ExtendedBlendGroup group;
    int shaderCode;
};

// Rows must stand in the order of the enum. A surplus row does not compile, but a missing one
// leaves an empty row at the end without any error. Shader codes are stored separately from the
// position because dissolve, at index 10, has -1.
constexpr std::array<ModeInfo, kExtendedBlendModeCount> kModes{{
    {"linearBurn", "Linear Burn", ExtendedBlendGroup::darken, 0},
    {"linearDodge", "Linear Dodge (Add)", ExtendedBlendGroup::lighten, 1},
    {"linearLight", "Linear Light", ExtendedBlendGroup::contrast, 2},
    {"vividLight", "Vivid Light", ExtendedBlendGroup::contrast, 3},
    {"pinLight", "Pin Light", ExtendedBlendGroup::contrast, 4},
    {"hardMix", "Hard Mix", ExtendedBlendGroup::contrast, 5},
    {"subtract", "Subtract", ExtendedBlendGroup::inversion, 6},
    {"divide", "Divide", ExtendedBlendGroup::inversion, 7},
    {"darkerColor", "Darker Color", ExtendedBlendGroup::darken, 8},
    {"lighterColor", "Lighter Color", ExtendedBlendGroup::lighten, 9},
    {"dissolve", "Dissolve", ExtendedBlendGroup::dissolve, -1},
}};

// Indexed by ExtendedBlendGroup, so the order must match that enum.
constexpr std::array<std::string_view, 5> kGroupNames{"darken", "lighten", "contrast", "inversion", "dissolve"};

// The value is used as an index without a check; callers must pass a declared enumerator.
const ModeInfo& info(ExtendedBlendMode mode) {
    return kModes[static_cast<size_t>(mode)];
}

}  // namespace

std::string_view extendedBlendModeName(ExtendedBlendMode mode) {
    return info(mode).name;
}

// The row index found is the enum value itself: "divide" sits at index 7 and gives divide. Case
// counts, so "Divide" gives none.
std::optional<ExtendedBlendMode> extendedBlendModeFromName(std::string_view name) {
    for (size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i].name == name) return static_cast<ExtendedBlendMode>(i);
    return std::nullopt;
}

std::string_view extendedBlendModeLabel(ExtendedBlendMode mode) {
    return info(mode).label;
}
ExtendedBlendGroup extendedBlendModeGroup(ExtendedBlendMode mode) {
    return info(mode).group;
}
int extendedBlendModeShaderCode(ExtendedBlendMode mode) {
    return info(mode).shaderCode;
}

std::string extendedBlendModeText(ExtendedBlendMode mode) {
    return "ExtendedBlendMode." + std::string(info(mode).name);
}

std::string extendedBlendGroupText(ExtendedBlendGroup group) {
    return "ExtendedBlendGroup." + std::string(kGroupNames[static_cast<size_t>(group)]);
}

}  // namespace vd
