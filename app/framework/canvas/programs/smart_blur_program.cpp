#include "framework/canvas/programs/smart_blur_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace program_math;

namespace {

float colourDistance(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

float noiseAt(const FragmentSampler& noise, float x, float y) {
    if (noise.width <= 0 || noise.height <= 0) return 0.5f;
    const auto wrap = [](int v, int side) { return ((v % side) + side) % side; };
    return noise.texel(wrap(int(std::floor(x)), noise.width), wrap(int(std::floor(y)), noise.height))[0];
}

void selectiveMean(const FragmentArgs& args, float x, float y, float* out) {
    const auto& u = args.uniforms;
    const float width = u[0], height = u[1], radius = std::max(0.0f, u[4]), threshold = u[5] / 255.0f;
    const int q = std::max(1, int(u[6]));
    const FragmentSampler& source = args.samplers[0];
    const Rgba centre = source.sample(x / width, y / height);
    const Rgba centreStraight = straight(centre);
    float shiftX = 0, shiftY = 0;
    if (u[7] > 0.5f) {
        const float step = radius / float(q);
        shiftX = (noiseAt(args.samplers[1], x + u[9], y + u[10]) - 0.5f) * step;
        shiftY = (noiseAt(args.samplers[1], x + u[9] + 131, y + u[10] + 71) - 0.5f) * step;
    }
    Rgba sum = centre;
    int counted = 1;
    for (int j = -q; j <= q; ++j)
        for (int i = -q; i <= q; ++i) {
            if (i == 0 && j == 0) continue;
            const float sx = x + radius * float(i) / float(q) + shiftX, sy = y + radius * float(j) / float(q) + shiftY;
            const Rgba sample = source.sample(sx / width, sy / height);
            if (centre[3] > 0 && sample[3] <= 0) continue;
            if (colourDistance(straight(sample), centreStraight) > threshold) continue;
            for (int c = 0; c < 4; ++c) sum[c] += sample[c];
            ++counted;
        }
    for (int c = 0; c < 4; ++c) out[c] = sum[c] / float(counted);
    out[3] = centre[3];
    for (int c = 0; c < 3; ++c) out[c] = std::min(out[c], out[3]);
}

void edges(const FragmentArgs& args, float x, float y, float* out) {
    const auto& u = args.uniforms;
    const FragmentSampler& source = args.samplers[0];
    const int px = int(std::floor(x)), py = int(std::floor(y));
    const Rgba centre = source.texel(px, py);
    const Rgba colour = straight(centre);
    const float threshold = u[5] / 255.0f;
    bool edge = false;
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        edge = edge || colourDistance(straight(source.texel(px + dx, py + dy)), colour) > threshold;
    if (u[8] > 1.5f) {
        if (edge) storePremultiplied(out, 1, 1, 1, centre[3]);
        else std::copy(centre.begin(), centre.end(), out);
    } else {
        const float v = edge ? 1.0f : 0.0f;
        storePremultiplied(out, v, v, v, centre[3]);
    }
}

}  // namespace

FragmentProgram smartBlurProgram() {
    FragmentProgram program;
    program.assetName = kSmartBlurProgram;
    program.uniformCount = kSmartBlurUniformCount;
    program.samplerCount = 2;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float top = args.uniforms[2];
        const bool edgePass = args.uniforms[3] > 0.5f;
        for (int i = 0; i < count; ++i) {
            if (edgePass) edges(args, xs[i], ys[i] + top, rgba + 4 * i);
            else selectiveMean(args, xs[i], ys[i] + top, rgba + 4 * i);
        }
    };
    return program;
}

}  // namespace vd
