// The design tokens a template gives a design: accent and background colours, three font roles,
// an optional surface colour and an optional background gradient. Colours are ARGB integers.
#pragma once

#include "framework/values/json.h"
#include "core/fill/gradient_fill.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct TemplateTokens {
    uint32_t accent = 0xFF6D5BFFu;
    uint32_t background = 0xFF1B1B26u;
    std::string displayFont{};
    std::string bodyFont{};
    std::string accentFont{};
    std::optional<uint32_t> surface{};
    std::optional<GradientFill> backgroundGradient{};

    bool operator==(const TemplateTokens&) const = default;
    size_t hash() const;

    // accent and background always; the rest when set.
    Json toJson() const;
    // Absent or null members take their defaults; a colour that is not an integer or a font
    // name that is not a string throws std::invalid_argument.
    static TemplateTokens fromJson(const Json& json);
};

// A gradient of 2 to 8 ordered stops of readable colours (made opaque), or none; a stop
// position of the wrong type throws std::invalid_argument.
std::optional<GradientFill> readTokenBackgroundGradient(const Json& value);

}  // namespace vd
