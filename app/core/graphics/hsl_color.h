// A colour in the HSL model (hue in degrees, saturation and lightness 0..1) with an alpha.
// Our own conversion: greys get hue 0 and the way back rounds to 8-bit channels.
#pragma once

#include <cstdint>
#include <optional>

namespace vd {

struct HslColor {
    double alpha = 1.0;
    double hue = 0.0;
    double saturation = 0.0;
    double lightness = 0.0;

    static HslColor fromArgb(uint32_t color);
    uint32_t toArgb() const;

    HslColor copyWith(std::optional<double> alpha = std::nullopt, std::optional<double> hue = std::nullopt,
                      std::optional<double> saturation = std::nullopt,
                      std::optional<double> lightness = std::nullopt) const;

    bool operator==(const HslColor&) const = default;
};

}  // namespace vd
