/*
 * Packs the settings for one band of one pass into a flat list of floats and joins it with four
 * images into a Shader, once the program has loaded.
 */
#include "engine/filters/stylize/oil_paint_shader.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "engine/filters/stylize/oil_paint.h"

#include <cmath>
#include <numbers>

namespace vd {

namespace {

// Strokes follow the field this many steps each way.
constexpr float kStrokeSteps = 8;

}  // namespace

OilPaintShader::OilPaintShader() : FragmentShaderWrapper(kOilPaintProgram) {}

OilPaintShader& OilPaintShader::instance() {
    static OilPaintShader shader;
    return shader;
}

// The program reads these fifteen floats by position, so a value added or moved here needs the
// same change there. The light's sine is negated because image rows run downwards: 90 degrees
// gives about (0, -1), which points up.
std::vector<float> OilPaintShader::uniforms(QSize picture, const OilPaintParams& p, int pass, double top) {
    const double light = p.angle * std::numbers::pi / 180;
    return {float(picture.width()), float(picture.height()), float(top),           float(pass),
            float(p.smoothing),     kStrokeSteps,            float(p.bristle),     float(p.strokeLength),
            float(std::cos(light)), float(-std::sin(light)), float(p.shine),       p.lighting ? 1.0f : 0.0f,
            float(p.originShiftX),  float(p.originShiftY),   float(p.inverseScale)};
}

std::optional<Shader> OilPaintShader::build(const QImage& flowField, const QImage& flowSquares, const QImage& picture,
                                            const QImage& noise, const OilPaintParams& params, int pass,
                                            double top) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // Images and filters are matched by position, so the two lists must keep the same order and
    // length.
    return Shader::fragment(
        *loaded, uniforms(picture.size(), params, pass, top), {picture, flowField, noise, flowSquares},
        {SamplerFilter::linear, SamplerFilter::linear, SamplerFilter::nearest, SamplerFilter::nearest});
}

}  // namespace vd
