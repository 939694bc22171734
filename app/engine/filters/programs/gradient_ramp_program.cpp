/*
 * Evaluates a gradient ramp on the CPU, a row at a time, from a flat array of floats. For each row
 * rampOf rebuilds the ramp from the uniforms; for each pixel positionAt finds the place along the
 * shape, the ramp gives colour and opacity there, and ditherAt adds noise. The slots read here
 * must match those GradientRampShader::uniforms writes.
 */
#include "engine/filters/programs/gradient_ramp_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "layers/gradient_ramp/gradient_ramp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {

namespace {

// The midpoint whose exponent the caller wrote: e = ln 0.5 / ln m, so m = 0.5^(1/e).
double midpointOf(float exponent) { return exponent > 0 ? std::pow(0.5, 1.0 / exponent) : 0.5; }

// Counts arrive as floats, so they are rounded, then held to 1..12 to stay inside the blocks.
// Slots past the count are ignored.
GradientRamp rampOf(const float* u) {
    const int colours = std::clamp(int(std::lround(u[8])), 1, 12);
    const int opacities = std::clamp(int(std::lround(u[9])), 1, 12);
    std::vector<RampColorStop> colorStops;
    for (int i = 0; i < colours; ++i)
        colorStops.push_back({{u[36 + i], u[48 + i], u[60 + i]}, u[12 + i], midpointOf(u[24 + i])});
    std::vector<RampOpacityStop> opacityStops;
    for (int i = 0; i < opacities; ++i) opacityStops.push_back({u[96 + i], u[72 + i], midpointOf(u[84 + i])});
    const int method = std::clamp(int(std::lround(u[7])), 0, 2);
    return GradientRamp::normalized(std::move(colorStops), std::move(opacityStops), GradientInterpolation(method));
}

// Splits the offset from the origin into parts along and across the axis, both in pixels. From (0,
// 0) to (100, 0), the point (50, 20) has along 50 and across 20: linear gives 0.5, radial about
// 0.54. Results may leave 0..1; the caller clamps them.
double positionAt(const float* u, double x, double y) {
    const double dx = u[2] - u[0], dy = u[3] - u[1];
    // Keeps the divisions finite when origin and end coincide; a linear ramp then stays at 0
    // throughout.
    const double length = std::max(1e-9, std::hypot(dx, dy));
    const double px = x - u[0], py = y - u[1];
    const double along = (px * dx + py * dy) / length, across = (py * dx - px * dy) / length;
    const double aspect = u[11] > 0 ? u[11] : 1.0;
    switch (int(std::lround(u[4]))) {
        case 1: return std::hypot(along, across / aspect) / length;
        case 2: {
            // atan2 yields -0.5 to 0.5 of a turn; adding 1 to the negative half makes a full
            // sweep, so -0.25 becomes 0.75.
            const double turn = std::atan2(across, along) / (2 * std::numbers::pi);
            return turn < 0 ? turn + 1 : turn;
        }
        case 3: return std::abs(along / length);
        case 4: return std::max(std::abs(along), std::abs(across / aspect)) / length;
        default: return along / length;
    }
}

// A fixed pattern in -0.5..0.5 per pixel, so that dithering is stable between draws.
double ditherAt(double x, double y) {
    // Unsigned products wrap by design. The shift leaves 24 bits, which the division below maps to
    // 0 up to just under 1.
    const auto h = std::uint32_t(std::int64_t(std::floor(x)) * 73856093) ^ std::uint32_t(std::int64_t(std::floor(y)) * 19349663);
    return double((h * 2654435761u) >> 8) / double(1u << 24) - 0.5;
}

}  // namespace

FragmentProgram gradientRampProgram() {
    FragmentProgram program;
    program.assetName = kGradientRampProgram;
    program.uniformCount = kGradientRampUniformCount;
    program.samplerCount = 0;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        const GradientRamp ramp = rampOf(u);
        const bool reverse = u[5] >= 0.5f;
        const double dither = u[6] >= 0.5f ? u[10] : 0.0;
        for (int i = 0; i < count; ++i) {
            // Clamped before reversing, so points beyond either end take the end colour of the
            // reversed ramp.
            double t = std::clamp(positionAt(u, xs[i], ys[i]), 0.0, 1.0);
            if (reverse) t = 1 - t;
            const RampRgb colour = ramp.colorAt(t);
            const double alpha = std::clamp(ramp.opacityAt(t), 0.0, 1.0);
            const double noise = dither * ditherAt(xs[i], ys[i]);
            // The same noise goes to all three channels, which leaves the tint alone. Clamping
            // comes before the multiplication, so no channel exceeds alpha.
            for (int c = 0; c < 3; ++c) rgba[4 * i + c] = float(std::clamp(colour[c] + noise, 0.0, 1.0) * alpha);
            rgba[4 * i + 3] = float(alpha);
        }
    };
    return program;
}

void registerGradientRampProgram(FragmentProgramRegistry& registry) {
    if (!registry.find(kGradientRampProgram)) registry.add(gradientRampProgram());
}

}  // namespace vd
