/*
 * Turns a blurred amount image into a mask of glow strength. The row function reads the optional
 * contour table into a local array, then passes each pixel's amount through strength, which holds
 * all the maths and can also be called without a program.
 */
#include "framework/canvas/programs/contour_map_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {

// The steps run in a fixed order: direction, range, table, inversion. With range 0.25 an amount of
// 0.3 becomes 0.3 x 0.5 / 0.25 = 0.6, and amounts from 0.5 up are clamped to 1. A null table256
// skips the lookup; otherwise it must hold 256 entries.
float contour_map::strength(float amount, bool fromEdge, float range, const float* table256, bool invert) {
    float s = std::clamp(fromEdge ? 1.0f - amount : amount, 0.0f, 1.0f);
    s = std::clamp(s * 0.5f / std::max(range, 0.01f), 0.0f, 1.0f);
    if (table256) {
        const float at = s * 255.0f;
        // Stopping at 254 keeps i + 1 inside the table: s = 1 gives i = 254 and t = 1, which
        // yields the last entry exactly.
        const int i = std::min(254, static_cast<int>(at));
        const float t = std::clamp(at - float(i), 0.0f, 1.0f);
        s = table256[i] + (table256[i + 1] - table256[i]) * t;
    }
    return invert ? 1.0f - s : s;
}

FragmentProgram contourMapProgram() {
    FragmentProgram program;
    program.assetName = kContourMapProgram;
    program.uniformCount = kContourMapUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        const FragmentSampler& amount = args.samplers[0];
        const FragmentSampler& lut = args.samplers[1];
        const bool hasTable = u[4] > 0.5f && lut.width >= 256;
        std::array<float, 256> table{};
        if (hasTable)
            for (int i = 0; i < 256; ++i) table[i] = lut.texel(i, 0)[0];
        const float width = std::max(u[0], 1.0f), height = std::max(u[1], 1.0f);
        for (int i = 0; i < count; ++i) {
            const float a = amount.sample(xs[i] / width, ys[i] / height)[0];
            const float s = contour_map::strength(a, u[2] < 0.5f, u[3], hasTable ? table.data() : nullptr, u[5] > 0.5f);
            // All four channels take the strength, which as premultiplied colour is white at that
            // alpha.
            std::fill(rgba + 4 * i, rgba + 4 * i + 4, s);
        }
    };
    return program;
}

}  // namespace vd
