/*
 * Maps the uniforms onto a GlassSetup, adjusts the reach for glyph surfaces and runs shadeGlass
 * over the row.
 */
#include "framework/canvas/programs/liquid_glass_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/glass_optics.h"

namespace vd {

FragmentProgram liquidGlassProgram() {
    FragmentProgram program;
    program.assetName = kLiquidGlassProgram;
    program.uniformCount = kLiquidGlassUniformCount;
    program.samplerCount = 3;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        // Reach grows from 1 to 16 pixels as its uniform goes from 0 to 1, so 0.5 gives 8.5. The
        // list fills the struct by position and skips u[12], which is a flag and not a field.
        GlassSetup setup{u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], 1.0f + 15.0f * u[9], u[10], u[11],
                         u[13], u[14], u[15]};
        // A glyph surface is thin everywhere: its slope is read close to the outline.
        if (u[12] >= 0.5f) setup.reach = 1.5f;
        for (int i = 0; i < count; ++i)
            shadeGlass(setup, args.samplers[0], args.samplers[1], args.samplers[2], xs[i], ys[i], rgba + 4 * i);
    };
    return program;
}

}  // namespace vd
