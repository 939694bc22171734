// Evaluates a shader for rows of device pixels, writing premultiplied RGBA bytes.
#pragma once

#include "framework/canvas/shader_data.h"

#include <QTransform>

#include <cstdint>
#include <memory>

namespace vd::kernels {

class RowShader {
  public:
    virtual ~RowShader() = default;

    // Shades the device pixels (x0 .. x0 + count - 1, y) at their centres. Thread-safe.
    virtual void shade(int x0, int y, int count, std::uint8_t* rgba) const = 0;
    // True, with the colour, when every pixel gets the same colour.
    virtual bool constantColor(std::uint32_t& rgba) const { return false; }
    // The shaded pixels in place, when the shader has them stored as they are (an image at
    // full opacity): saves copying a row before blending it.
    virtual const std::uint8_t* directRow(int x0, int y) const { return nullptr; }
    // True when rows may differ widely in cost (a pixel program whose work depends on where
    // the pixel lies): callers then cut finer bands.
    virtual bool unevenRows() const { return false; }

    // One premultiplied RGBA colour (bytes R, G, B, A in memory order) everywhere.
    static std::unique_ptr<RowShader> solid(std::uint32_t rgba);
    // deviceFromLocal is the canvas transform of the draw; alpha (0..1) scales the result.
    static std::unique_ptr<RowShader> make(const ShaderData& data, const QTransform& deviceFromLocal, float alpha);
};

}  // namespace vd::kernels
