// What a Shader holds; read by the shading kernels.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/tile_mode.h"

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <vector>

namespace vd {

struct ShaderData {
    enum class Kind : std::uint8_t { linear, radial, sweep, image, fragment };

    Kind kind = Kind::linear;
    TileMode tileX = TileMode::clamp;  // gradients use tileX
    TileMode tileY = TileMode::clamp;
    QTransform matrix;  // gradient space (or image pixels) to local units

    QPointF from;  // linear start, radial and sweep centre
    QPointF to;    // linear end
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    // Stops normalised: positions ascending from 0 to 1, colours unpremultiplied RGBA in 0..1.
    std::vector<float> stopPositions;
    std::vector<std::array<float, 4>> stopColors;

    QImage image;  // Format_RGBA8888_Premultiplied
    FilterQuality quality = FilterQuality::low;

    FragmentProgram program;
    std::vector<float> uniforms;
    std::vector<QImage> samplers;               // Format_RGBA8888_Premultiplied
    std::vector<SamplerFilter> samplerFilters;  // one a sampler
};

}  // namespace vd
