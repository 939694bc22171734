/*
 * Subtracts the blurred picture from the input texel by texel and stores the difference around
 * mid-grey.
 */
#include "framework/canvas/programs/high_pass_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

FragmentProgram highPassProgram() {
    FragmentProgram program;
    program.assetName = kHighPassProgram;
    program.uniformCount = kHighPassUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        for (int i = 0; i < count; ++i) {
            // Flooring turns a pixel centre such as 10.5 into texel 10. Both pictures are read at
            // that same index without scaling, so they must line up pixel for pixel.
            const int x = int(std::floor(xs[i])), y = int(std::floor(ys[i]));
            const Rgba input = straight(args.samplers[0].texel(x, y));
            const Rgba blurred = straight(args.samplers[1].texel(x, y));
            // Equal colours give 0.5; 0.8 over a blur of 0.6 gives 0.7.
            storePremultiplied(rgba + 4 * i, 0.5f + input[0] - blurred[0], 0.5f + input[1] - blurred[1],
                               0.5f + input[2] - blurred[2], input[3]);
        }
    };
    return program;
}

}  // namespace vd
