// What fills a painted shape: gradients, images and registered fragment programs. A shader
// is an immutable, cheaply copied handle.
#pragma once

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/tile_mode.h"

#include <QImage>
#include <QPointF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <vector>

namespace vd {

struct FragmentProgram;
struct ShaderData;

class Shader {
  public:
    // colors are ARGB; stops are positions in [0, 1] in the order of colors, or empty for
    // evenly spaced colours. Colours are interpolated unpremultiplied. localMatrix maps the
    // gradient's own space into the canvas's local space.
    static Shader linearGradient(QPointF from, QPointF to, std::vector<std::uint32_t> colors,
                                 std::vector<double> stops = {}, TileMode tileMode = TileMode::clamp,
                                 const QTransform& localMatrix = {});
    static Shader radialGradient(QPointF center, double radius, std::vector<std::uint32_t> colors,
                                 std::vector<double> stops = {}, TileMode tileMode = TileMode::clamp,
                                 const QTransform& localMatrix = {});
    // Angles in radians, clockwise on screen from the +x axis (y points down): a point
    // straight right of the centre is at t = 0, straight below at t = 0.25 of a full turn.
    static Shader sweepGradient(QPointF center, std::vector<std::uint32_t> colors, std::vector<double> stops = {},
                                TileMode tileMode = TileMode::clamp, double startAngle = 0,
                                double endAngle = 6.283185307179586, const QTransform& localMatrix = {});
    // The image placed by matrix (image pixels to local units), tiled per axis.
    static Shader image(const QImage& image, TileMode tileX, TileMode tileY, const QTransform& matrix = {},
                        FilterQuality quality = FilterQuality::low);
    // A registered pixel program with its float uniforms and image samplers, in the order the
    // program declares them; throws std::invalid_argument when the counts do not match.
    // filters gives each sampler's filter (empty: all linear); throws std::invalid_argument
    // when given for a different number of samplers.
    static Shader fragment(const FragmentProgram& program, std::vector<float> uniforms,
                           std::vector<QImage> samplers = {}, std::vector<SamplerFilter> filters = {});

    const ShaderData& data() const { return *_data; }

    // Shaders compare by identity: two built from the same arguments are still different.
    bool operator==(const Shader& other) const { return _data == other._data; }

  private:
    explicit Shader(std::shared_ptr<const ShaderData> data) : _data(std::move(data)) {}

    std::shared_ptr<const ShaderData> _data;
};

}  // namespace vd
