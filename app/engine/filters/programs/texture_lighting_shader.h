// The lit texture program's wrapper: an albedo tiled by a placement, lit on its normal map.
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vd {

struct TextureLightingInputs {
    std::optional<QImage> arm;  // ambient occlusion, roughness, metalness
    QPointF origin;
    QImage albedo;
    QImage normalMap;
    std::uint32_t tint = 0xFFFFFFFFu;  // ARGB
    double lightAngle = 315;           // degrees
    double lightElevation = 45;        // degrees
    double normalStrength = 1;
    double rotation = 0;  // radians
    double roughness = 0.5;
    double scale = 1;
    double tintStrength = 0;
};

class TextureLightingShader : public FragmentShaderWrapper {
  public:
    static TextureLightingShader& instance();
    std::optional<Shader> buildShader(const TextureLightingInputs& inputs) const;
    static std::vector<float> uniforms(const TextureLightingInputs& inputs);

    // The unit light direction of an angle and an elevation in degrees, the elevation clamped
    // to 0..90.
    static std::array<double, 3> lightVector(double angleDegrees, double elevationDegrees);

  private:
    TextureLightingShader();
};

}  // namespace vd
