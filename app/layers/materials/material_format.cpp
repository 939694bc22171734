#include "layers/materials/material_format.h"

#include <cstdio>

namespace vd::material_format {

std::string fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value == 0.0 ? 0.0 : value);
    std::string text(buffer);
    // A tiny negative value rounds to "-0.000": the key must not tell it from zero.
    if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
    return text;
}

std::string hexColor(uint32_t color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", color);
    return buffer;
}

}  // namespace vd::material_format
