/*
 * Unpacks the uniforms into a GlassSetup once per row call and lets shadeGlass shade each pixel.
 */
#include "framework/canvas/programs/glass_refraction_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/glass_optics.h"

namespace vd {

FragmentProgram glassRefractionProgram() {
    FragmentProgram program;
    program.assetName = kGlassRefractionProgram;
    program.uniformCount = kGlassRefractionUniformCount;
    program.samplerCount = 3;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        // Values fill the fields by position, so their order must match the struct. The slope is
        // read reach pixels to either side, hence the half: an edge width of 12 gives reach 6.
        const GlassSetup setup{u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9] * 0.5f, u[10], u[11],
                               u[12], u[13], 2.0f};
        for (int i = 0; i < count; ++i)
            shadeGlass(setup, args.samplers[0], args.samplers[1], args.samplers[2], xs[i], ys[i], rgba + 4 * i);
    };
    return program;
}

}  // namespace vd
