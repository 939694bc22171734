/*
 * Computes the ripple reflection on the CPU by inverse mapping: for each output pixel it finds the
 * body pixel that shows there and copies it unfiltered. The shading function captures nothing and
 * takes all its input from the uniforms and the one sampler, so the uniform order must match what
 * WaterReflectionShader::uniforms writes. Registration looks the name up first, so repeating it
 * adds no second entry.
 */
#include "engine/effects/reflection/water_reflection_program.h"

#include "engine/effects/reflection/water_wave.h"
#include "framework/canvas/fragment_program.h"

#include <algorithm>
#include <cmath>

namespace vd {

FragmentProgram waterReflectionProgram() {
    FragmentProgram program;
    program.assetName = kWaterReflectionProgram;
    program.uniformCount = kWaterReflectionUniformCount;
    program.samplerCount = 1;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        const FragmentSampler& body = args.samplers[0];
        const double height = u[1], left = u[2], top = u[3], sourceHeight = u[5];
        // Keeps the division by stretch below finite.
        const double stretch = std::max(double(u[15]), 1e-3);
        const double centre = u[17] > 0 ? u[17] : u[0] / 2;
        const WaterWave wave(u[6], u[7], std::int64_t(std::llround(u[11])));
        const double bodyW = std::max(double(u[12]), 1.0), bodyH = std::max(double(u[13]), 1.0);
        for (int i = 0; i < count; ++i) {
            const double d = ys[i];
            const double t = height > 0 ? std::clamp(d / height, 0.0, 1.0) : 0.0;
            const double scale = 1 + t * u[14] * 0.5;
            const double shift = d * u[16] + wave.dx(d, height);
            // Dividing by the scale widens the picture with depth. With perspective 1 at the
            // bottom the scale is 1.5, so around centre 100 and without shift, output x 250 reads
            // x 200.
            const double x = centre + (xs[i] - centre - shift) / scale;
            // With source height 100 and stretch 2, distance 40.5 reads 79.75, texel row 79. The
            // upper limit of half a pixel above the waterline keeps the wave from reaching rows
            // below it.
            const double row =
                std::clamp(sourceHeight - d / stretch + wave.dySource(d, height), 0.0, sourceHeight - 0.5);
            float* out = rgba + 4 * i;
            const double bx = left + x, by = top + row;
            // Past the body's sides or below its last row (a waterline under the body) nothing of
            // it shows: the clamped texel would smear its edge into the water.
            if (bx < 0 || bx >= bodyW || by >= bodyH || sourceHeight <= 0) {
                std::fill(out, out + 4, 0.0f);
                continue;
            }
            const auto texel = body.texel(int(std::floor(bx)), int(std::floor(by)));
            std::copy(texel.begin(), texel.end(), out);
        }
    };
    return program;
}

void registerWaterReflectionProgram(FragmentProgramRegistry& registry) {
    if (!registry.find(kWaterReflectionProgram)) registry.add(waterReflectionProgram());
}

}  // namespace vd
