// Applies a colour filter to rows of premultiplied RGBA bytes in place.
#pragma once

#include "framework/canvas/color_filter.h"

#include <array>
#include <cstdint>

namespace vd::kernels {

class ColorFilterRow {
  public:
    explicit ColorFilterRow(const ColorFilter& filter);

    void apply(std::uint8_t* rgba, int count) const;
    // The filtered value of one premultiplied RGBA pixel (bytes R, G, B, A in memory order).
    std::uint32_t applyToPixel(std::uint32_t rgba) const;

  private:
    ColorFilter _filter;
    std::array<float, 20> _matrix{};  // offsets already in 0..1 units
    std::uint32_t _modeColor = 0;     // premultiplied RGBA
};

}  // namespace vd::kernels
