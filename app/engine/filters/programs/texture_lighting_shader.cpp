/*
 * Turns a lit texture's placement, light and material settings into a flat float list and pairs it
 * with three images for the texture lighting program. The list is built by static functions, so it
 * can be computed without a loaded program.
 */
#include "engine/filters/programs/texture_lighting_shader.h"

#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

TextureLightingShader::TextureLightingShader() : FragmentShaderWrapper(kTextureLightingProgram) {}

TextureLightingShader& TextureLightingShader::instance() {
    static TextureLightingShader shader;
    return shader;
}

std::array<double, 3> TextureLightingShader::lightVector(double angleDegrees, double elevationDegrees) {
    const double a = angleDegrees * std::numbers::pi / 180.0;
    // An elevation of 90 makes cos(e) zero, so the light is (0, 0, 1) whatever the angle; 315 and
    // 45 give about (0.5, -0.5, 0.71).
    const double e = std::clamp(elevationDegrees, 0.0, 90.0) * std::numbers::pi / 180.0;
    return {std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
}

std::vector<float> TextureLightingShader::uniforms(const TextureLightingInputs& in) {
    // The floor of 0.01 keeps the divisions by s away from zero.
    const double s = std::clamp(in.scale, 0.01, 100.0);
    const double c = std::cos(in.rotation), n = std::sin(in.rotation);
    const auto light = lightVector(in.lightAngle, in.lightElevation);
    const auto channel = [&in](int shift) { return float(((in.tint >> shift) & 0xFFu) / 255.0); };
    // The program reads these by position, so the order is part of its contract.
    return {float(in.origin.x()),
            float(in.origin.y()),
            float(c / s),
            float(n / s),
            float(-n / s),
            float(c / s),
            float(in.albedo.width()),
            float(in.albedo.height()),
            float(light[0]),
            float(light[1]),
            float(light[2]),
            float(std::clamp(in.normalStrength, 0.0, 1.0)),
            float(std::clamp(in.roughness, 0.0, 1.0)),
            in.arm ? 1.0f : 0.0f,
            channel(16),
            channel(8),
            channel(0),
            float(std::clamp(in.tintStrength, 0.0, 1.0))};
}

std::optional<Shader> TextureLightingShader::buildShader(const TextureLightingInputs& in) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    // Without an arm image the albedo fills the third sampler, and the 0 flag in the uniforms
    // records its absence.
    return Shader::fragment(*loaded, uniforms(in), {in.albedo, in.normalMap, in.arm.value_or(in.albedo)},
                            {SamplerFilter::linear, SamplerFilter::linear, SamplerFilter::linear});
}

}  // namespace vd
