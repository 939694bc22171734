// The parts of a text style that tokens and brand typography set; unset fields inherit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

struct ThemeTextStyle {
    std::optional<uint32_t> color;
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<double> letterSpacing;
    std::optional<std::string> fontFamily;

    bool operator==(const ThemeTextStyle&) const = default;
};

}  // namespace vd
