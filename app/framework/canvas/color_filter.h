// A per-pixel colour transform applied to what a paint draws or to a layer when it closes.
#pragma once

#include "framework/canvas/blend_mode.h"

#include <array>
#include <cstdint>

namespace vd {

class ColorFilter {
  public:
    enum class Kind : std::uint8_t { matrix, mode };

    // A 4x5 matrix, row-major: rows red, green, blue, alpha; columns the red, green, blue and
    // alpha inputs and an offset in 0..255 units. It works on unpremultiplied colour.
    static ColorFilter matrix(const std::array<double, 20>& rowMajor);
    // Blends the colour (ARGB, as source) over each pixel (as destination) with mode.
    static ColorFilter mode(std::uint32_t argb, BlendMode mode);

    Kind kind() const { return _kind; }
    const std::array<double, 20>& matrixValues() const { return _matrix; }
    std::uint32_t color() const { return _color; }
    BlendMode blendMode() const { return _mode; }

    bool operator==(const ColorFilter&) const = default;

  private:
    ColorFilter(Kind kind) : _kind(kind) {}

    Kind _kind;
    std::array<double, 20> _matrix{};
    std::uint32_t _color = 0;
    BlendMode _mode = BlendMode::srcOver;
};

}  // namespace vd
