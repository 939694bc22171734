// The wrappers of the two glass programs: liquid glass (magnifier, liquid glass material) and
// glass refraction (glass material without liquid optics).
#pragma once

#include "framework/canvas/shader.h"
#include "engine/image/shaders/fragment_shader_wrapper.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace vd {

struct LiquidGlassInputs {
    QImage backdrop;
    QImage body;
    QPointF origin;  // the glass rectangle's top-left corner, canvas pixels
    QSizeF size;
    QPointF backdropOrigin;  // backdrop coordinate (0..1) at the corner
    double dispersion = 0;
    double refraction = 0;
    double edgeHighlight = 0;
    double surfaceReach = 0;
    QPointF backdropStep;  // backdrop coordinate step per canvas pixel
    FilterQuality backdropFilterQuality = FilterQuality::none;
    FilterQuality bodyFilterQuality = FilterQuality::none;
    double frostGrainPx = 8;
    double frostPx = 0;
    std::optional<QImage> noise;
    double surfaceExponent = 4;
    bool useGlyphSurface = false;
};

class LiquidGlassShader : public FragmentShaderWrapper {
  public:
    static LiquidGlassShader& instance();
    std::optional<Shader> buildShader(const LiquidGlassInputs& inputs) const;
    static std::vector<float> uniforms(const LiquidGlassInputs& inputs);

  private:
    LiquidGlassShader();
};

struct GlassRefractionInputs {
    QImage backdrop;
    QImage body;
    std::optional<QImage> noise;
    QPointF origin;
    QSizeF size;
    double edgeWidth = 0;
    double dispersion = 0;
    double frostGrainPx = 8;
    double frostPx = 0;
    double refraction = 0;
    double edgeHighlight = 0;
    QPointF backdropOrigin;
    QPointF backdropStep;
};

class GlassRefractionShader : public FragmentShaderWrapper {
  public:
    static GlassRefractionShader& instance();
    std::optional<Shader> buildShader(const GlassRefractionInputs& inputs) const;
    static std::vector<float> uniforms(const GlassRefractionInputs& inputs);

  private:
    GlassRefractionShader();
};

}  // namespace vd
