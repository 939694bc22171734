/*
 * Turns a gradient ramp and its geometry into the uniforms of the ramp program and builds the
 * shader. The constructor registers the program in the shared registry, so instance() makes it
 * available by name. preload() loads it and notifies listeners, and until it is loaded buildShader
 * returns nothing.
 */
#include "engine/filters/programs/gradient_ramp_shader.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/gradient_ramp/gradient_ramp.h"
#include "layers/gradient_ramp/gradient_shape.h"
#include "engine/filters/programs/gradient_ramp_program.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// Stop slots in each uniform block; rampOf clamps its counts to the same 12.
constexpr int kBlock = 12;

// Fills block slots with value(i) for the stops, repeating the last stop to the block's end.
template <typename Stops, typename Value>
void fillBlock(std::vector<float>& uniforms, int first, const Stops& stops, Value value) {
    // With 3 stops, slots 3 to 11 repeat the third; stops beyond the twelfth are dropped. The list
    // must not be empty, since the last index is size() - 1.
    for (int slot = 0; slot < kBlock; ++slot) {
        const auto& stop = stops[std::min<std::size_t>(slot, stops.size() - 1)];
        uniforms[first + slot] = float(value(stop));
    }
}

}  // namespace

GradientRampShader::GradientRampShader() : FragmentShaderWrapper(kGradientRampProgram) {
    registerGradientRampProgram(FragmentProgramRegistry::shared());
}

GradientRampShader& GradientRampShader::instance() {
    static GradientRampShader shader;
    return shader;
}

void GradientRampShader::preload() {
    // The state is read before loading so that listeners hear only of the change to ready, not of
    // later calls.
    const bool wasReady = isReady();
    FragmentShaderWrapper::preload();
    if (!wasReady && isReady()) notifyListeners();
}

void GradientRampShader::ensureReady() noexcept {
    try {
        // Only a load failure is absorbed; any other exception leaving this noexcept function ends
        // the program.
        preload();
    } catch (const FragmentProgramLoadError&) {
        // Failed for good: gradient fills keep their own fallback.
    }
}

double GradientRampShader::exponent(double midpoint) {
    if (std::abs(midpoint - 0.5) < 1e-9) return 1.0;
    // A midpoint of 0.25 gives 0.5, and midpointOf turns that back into 0.25. The clamp keeps 0
    // and 1 away from the logarithm, where they would give an infinite logarithm or a division by
    // zero.
    return std::log(0.5) / std::log(std::clamp(midpoint, 0.05, 0.95));
}

std::vector<float> GradientRampShader::uniforms(bool dither, QPointF end, const GradientRamp& ramp, bool reverse,
                                                GradientShape shape, double aspect, QPointF origin) {
    // 12 single values followed by eight blocks of 12.
    std::vector<float> u(108, 0.0f);
    const auto& colours = ramp.colorStops();
    const auto& opacities = ramp.opacityStops();
    u[0] = float(origin.x());
    u[1] = float(origin.y());
    u[2] = float(end.x());
    u[3] = float(end.y());
    // Sent as the enumerator's number, which positionAt switches on, so renumbering the shapes
    // changes what is drawn.
    u[4] = float(int(shape));
    u[5] = reverse ? 1.0f : 0.0f;
    u[6] = dither ? 1.0f : 0.0f;
    u[7] = float(int(ramp.method()));
    u[8] = float(std::clamp<std::size_t>(colours.size(), 1, kBlock));
    u[9] = float(std::clamp<std::size_t>(opacities.size(), 1, kBlock));
    // ditherAt spans one unit around 0, so this amplitude moves a channel by at most half an 8-bit
    // step.
    u[10] = dither ? float(1.0 / 255.0) : 0.0f;
    u[11] = float(aspect);
    fillBlock(u, 12, colours, [](const RampColorStop& s) { return s.position; });
    fillBlock(u, 24, colours, [](const RampColorStop& s) { return exponent(s.midpoint); });
    // Red, green and blue go to the blocks at 36, 48 and 60.
    for (int c = 0; c < 3; ++c)
        fillBlock(u, 36 + 12 * c, colours, [c](const RampColorStop& s) { return s.color[c]; });
    fillBlock(u, 72, opacities, [](const RampOpacityStop& s) { return s.position; });
    fillBlock(u, 84, opacities, [](const RampOpacityStop& s) { return exponent(s.midpoint); });
    fillBlock(u, 96, opacities, [](const RampOpacityStop& s) { return s.opacity; });
    return u;
}

std::optional<Shader> GradientRampShader::buildShader(bool dither, QPointF end, const GradientRamp& ramp, bool reverse,
                                                      GradientShape shape, double aspect, QPointF origin) const {
    const FragmentProgram* loaded = program();
    if (!loaded) return std::nullopt;
    return Shader::fragment(*loaded, uniforms(dither, end, ramp, reverse, shape, aspect, origin));
}

}  // namespace vd
