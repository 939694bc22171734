/*
 * Builds the program that blurs a picture along circles about a pin's centre. For each pixel, the
 * row function finds its place in the pin's rotated ellipse, derives the sweep there and averages
 * image samples turned about the centre within it. It keeps no state: its input is the uniforms
 * and sampler 0.
 */
#include "framework/canvas/programs/blur_gallery_spin_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <algorithm>
#include <cmath>

namespace vd {

using namespace program_math;

namespace {

constexpr int kMaxArcSamples = 96;

}  // namespace

FragmentProgram blurGallerySpinProgram() {
    FragmentProgram program;
    program.assetName = kBlurGallerySpinProgram;
    program.uniformCount = kBlurGallerySpinUniformCount;
    program.samplerCount = 1;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const auto& u = args.uniforms;
        const float width = u[0], height = u[1], top = u[2], cx = u[3], cy = u[4], ax = u[5], ay = u[6];
        const float radiusU = std::max(u[7], 1e-3f), radiusV = std::max(u[8], 1e-3f), feather = u[9], angle = u[10];
        const FragmentSampler& image = args.samplers[0];
        for (int i = 0; i < count; ++i) {
            const float x = xs[i], y = ys[i] + top, dx = x - cx, dy = y - cy;
            // The offset is turned into the pin's axes and divided by the radii, so rho is 0 at
            // the centre and 1 on the rim.
            const float rho = std::hypot((dx * ax + dy * ay) / radiusU, (dx * -ay + dy * ax) / radiusV);
            const float sweep = angle * (1 - rampStep(1 - feather, 1, rho));
            const float distance = std::hypot(dx, dy);
            // Arc length in pixels sets the count: a sweep of 0.5 radians at distance 100 takes 50
            // samples, with t from -0.25 to 0.25.
            const int samples = std::clamp(int(std::ceil(sweep * distance)), 1, kMaxArcSamples);
            std::array<float, 4> sum{0, 0, 0, 0};
            for (int k = 0; k < samples; ++k) {
                // A lone sample uses t = 0, the pixel itself, which also avoids dividing by
                // samples - 1 = 0.
                const float t = samples == 1 ? 0 : sweep * (float(k) / float(samples - 1) - 0.5f);
                const float c = std::cos(t), s = std::sin(t);
                const auto p = image.sample((cx + dx * c - dy * s) / width, (cy + dx * s + dy * c) / height);
                for (int ch = 0; ch < 4; ++ch) sum[ch] += p[ch];
            }
            for (int ch = 0; ch < 4; ++ch) rgba[4 * i + ch] = sum[ch] / samples;
        }
    };
    return program;
}

}  // namespace vd
