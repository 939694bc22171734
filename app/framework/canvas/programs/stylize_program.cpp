/*
 * Draws either an edge picture or a grey relief from each pixel's immediate neighbours, with one
 * mode for the whole span. Both work on straight colour and let the final store clamp their
 * results.
 */
#include "framework/canvas/programs/stylize_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace {

void findEdges(const FragmentSampler& image, int x, int y, float amount, float* out) {
    Rgba n[3][3];
    // Transparent neighbours become black here, so the rim of a bright shape on transparency also
    // counts as an edge.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n[dy + 1][dx + 1] = straight(image.texel(x + dx, y + dy));
    float value[3];
    for (int c = 0; c < 3; ++c) {
        const float gx = (n[0][2][c] + 2 * n[1][2][c] + n[2][2][c]) - (n[0][0][c] + 2 * n[1][0][c] + n[2][0][c]);
        const float gy = (n[2][0][c] + 2 * n[2][1][c] + n[2][2][c]) - (n[0][0][c] + 2 * n[0][1][c] + n[0][2][c]);
        // Four is the largest response along one axis, so at amount 1 an upright black to white
        // border gives 0 and a flat area 1. Diagonal contrast or a larger amount can go below 0,
        // which the store clamps.
        value[c] = 1.0f - amount * std::sqrt(gx * gx + gy * gy) / 4.0f;
    }
    storePremultiplied(out, value[0], value[1], value[2], n[1][1][3]);
}

void emboss(const FragmentSampler& image, int x, int y, float amount, float* out) {
    const Rgba before = straight(image.texel(x - 1, y - 1));
    const Rgba after = straight(image.texel(x + 1, y + 1));
    const Rgba centre = straight(image.texel(x, y));
    // A pixel whose lower right is brighter than its upper left turns lighter than mid-grey:
    // luminances of 0.6 and 0.2 at amount 1 give 0.9.
    const float grey = 0.5f + amount * (luminance(after[0], after[1], after[2]) - luminance(before[0], before[1], before[2]));
    storePremultiplied(out, grey, grey, grey, centre[3]);
}

}  // namespace

FragmentProgram stylizeProgram() {
    FragmentProgram program;
    program.assetName = kStylizeProgram;
    program.uniformCount = kStylizeUniformCount;
    program.samplerCount = 1;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const bool embossing = args.uniforms[2] >= 0.5f;
        const float amount = args.uniforms[3];
        for (int i = 0; i < count; ++i) {
            const int x = int(std::floor(xs[i])), y = int(std::floor(ys[i]));
            if (embossing)
                emboss(args.samplers[0], x, y, amount, rgba + 4 * i);
            else
                findEdges(args.samplers[0], x, y, amount, rgba + 4 * i);
        }
    };
    return program;
}

}  // namespace vd
