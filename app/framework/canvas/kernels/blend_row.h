// The 29 blend modes as row kernels over premultiplied RGBA bytes.
#pragma once

#include "framework/canvas/blend_mode.h"

#include <cstdint>

namespace vd::kernels {

// dst = dst + (B(src, dst) - dst) x coverage for count pixels (coverage null: 255 everywhere).
// src advances srcStep pixels per pixel: 1 for a row of colours, 0 for a single colour.
void blendRow(BlendMode mode, const std::uint8_t* src, int srcStep, std::uint8_t* dst, const std::uint8_t* coverage,
              int count);

}  // namespace vd::kernels
