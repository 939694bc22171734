// A colour in the HSV model (hue in degrees, saturation and value 0..1) with an alpha.
// Our own conversion: greys get hue 0 and the way back rounds to 8-bit channels.
#pragma once

#include <cstdint>
#include <optional>

namespace vd {

struct HsvColor {
    double alpha = 1.0;
    double hue = 0.0;
    double saturation = 0.0;
    double value = 0.0;

    static HsvColor fromArgb(uint32_t color);
    uint32_t toArgb() const;

    HsvColor copyWith(std::optional<double> alpha = std::nullopt, std::optional<double> hue = std::nullopt,
                      std::optional<double> saturation = std::nullopt,
                      std::optional<double> value = std::nullopt) const;

    bool operator==(const HsvColor&) const = default;
};

}  // namespace vd
