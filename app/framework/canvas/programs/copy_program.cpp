/*
 * Builds a program under a name and uniform count given by the caller, whose row function copies
 * texels straight from sampler 0.
 */
#include "framework/canvas/programs/copy_program.h"

#include "framework/canvas/fragment_program.h"

#include <cmath>

namespace vd {

FragmentProgram copyProgram(std::string assetName, int uniformCount) {
    FragmentProgram program;
    program.assetName = std::move(assetName);
    program.uniformCount = uniformCount;
    program.samplerCount = 1;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        for (int i = 0; i < count; ++i) {
            // Flooring turns a pixel centre such as 10.5 into texel 10, so no filtering alters the
            // copied values.
            const auto texel = args.samplers[0].texel(int(std::floor(xs[i])), int(std::floor(ys[i])));
            for (int c = 0; c < 4; ++c) rgba[4 * i + c] = texel[c];
        }
    };
    return program;
}

}  // namespace vd
