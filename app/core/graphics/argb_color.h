// Small operations on 32-bit ARGB colours as the values and palettes hold them.
#pragma once

#include "framework/values/argb.h"

#include <cstdint>

namespace vd {

constexpr int argbAlpha(uint32_t c) { return static_cast<int>((c >> 24) & 0xFF); }
constexpr int argbRed(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int argbGreen(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int argbBlue(uint32_t c) { return static_cast<int>(c & 0xFF); }

constexpr uint32_t argbFromChannels(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | (static_cast<uint32_t>(r & 0xFF) << 16) |
           (static_cast<uint32_t>(g & 0xFF) << 8) | static_cast<uint32_t>(b & 0xFF);
}

// The colour with full alpha.
constexpr uint32_t argbOpaque(uint32_t color) { return color | 0xFF000000u; }

// Source-over composite of foreground onto background, rounded to 8-bit channels.
uint32_t argbOver(uint32_t foreground, uint32_t background);

}  // namespace vd
