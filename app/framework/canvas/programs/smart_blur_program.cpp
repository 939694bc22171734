/*
 * Shades a span of pixels in one of two ways, chosen once per span by uniform 3: a mean of similar
 * neighbours, or an edge map. The mean path builds the tap offsets once and shares them between
 * the span's pixels, while the edge path reads whole texels and needs no grid. Both get their rows
 * after the band's top has been added, so they work in whole-picture coordinates. The program's
 * constructor picks which build of the shared span body will run.
 */
#include "framework/canvas/programs/smart_blur_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/texel_reads.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vd {

using namespace program_math;

namespace {

// Alpha takes no part, so pixels that differ only in opacity are 0 apart.
float colourDistance(const Rgba& a, const Rgba& b) {
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

float noiseAt(const FragmentSampler& noise, float x, float y) {
    // A missing noise texture gives the middle value, which selectiveMean turns into a shift of
    // zero.
    if (noise.width <= 0 || noise.height <= 0) return 0.5f;
    // The remainder of a negative number is negative or zero, hence the second step: -1 with a
    // side of 64 becomes -1, then 63.
    const auto wrap = [](int v, int side) { return ((v % side) + side) % side; };
    return noise.texel(wrap(int(std::floor(x)), noise.width), wrap(int(std::floor(y)), noise.height))[0];
}

// The grid's taps around the centre, row by row, each an offset in pixels: the same for every
// pixel of a span, four to a vector. (2q + 1)^2 - 1 is a multiple of four for every q.
struct SmartGrid {
    std::vector<Float4> dx, dy;
};

// Needs q of at least 1, since it divides by q. A radius of 6 with q = 2 spaces the taps at -6,
// -3, 0, 3 and 6 on each axis: 24 taps without the centre, or six vectors.
SmartGrid gridOf(float radius, int q) {
    SmartGrid grid;
    std::vector<float> xs, ys;
    for (int j = -q; j <= q; ++j)
        for (int i = -q; i <= q; ++i) {
            if (i == 0 && j == 0) continue;
            xs.push_back(radius * float(i) / float(q));
            ys.push_back(radius * float(j) / float(q));
        }
    for (std::size_t k = 0; k + 4 <= xs.size(); k += 4) {
        grid.dx.push_back(Float4{xs[k], xs[k + 1], xs[k + 2], xs[k + 3]});
        grid.dy.push_back(Float4{ys[k], ys[k + 1], ys[k + 2], ys[k + 3]});
    }
    return grid;
}

// Straight colour of premultiplied levels, clamped to 1 (straight() of them in one division).
VD_INLINE Float4 straightOfLevels(Float4 levels) {
    // Alpha must be above 0, which callers test first. The 0..255 scale cancels out: levels (64,
    // 0, 0, 128) give a red of 0.5.
    const Float4 colour = levels / levels[3];
    return Float4{std::min(colour[0], 1.0f), std::min(colour[1], 1.0f), std::min(colour[2], 1.0f), 0};
}

VD_INLINE void selectiveMean(const FragmentArgs& args, const SmartGrid& grid, float x, float y, float* out) {
    const auto& u = args.uniforms;
    const float width = u[0], height = u[1], radius = std::max(0.0f, u[4]), threshold = u[5] / 255.0f;
    const int q = std::max(1, int(u[6]));
    const FragmentSampler& source = args.samplers[0];
    // The source's texels per pixel: 1 unless the uniforms name another size.
    const float scaleX = float(source.width) / width, scaleY = float(source.height) / height;
    const Float4 centre = linearTexelLevels(source, x * scaleX, y * scaleY);
    const bool opaqueCentre = centre[3] > 0;
    const Float4 centreStraight = opaqueCentre ? straightOfLevels(centre) : Float4{};
    // Straight colours never lie more than 1 apart: a threshold of 1 or more passes every tap.
    const bool everyColour = threshold >= 1;
    float shiftX = 0, shiftY = 0;
    if (u[7] > 0.5f) {
        // Noise from 0 to 1 moves the grid by at most half its spacing: radius 8 and q = 4 give a
        // step of 2 and shifts within 1 pixel.
        const float step = radius / float(q);
        shiftX = (noiseAt(args.samplers[1], x + u[9], y + u[10]) - 0.5f) * step;
        // Read elsewhere in the noise, because sharing one value between both axes would move the
        // grid only along a diagonal.
        shiftY = (noiseAt(args.samplers[1], x + u[9] + 131, y + u[10] + 71) - 0.5f) * step;
    }
    Float4 sum = centre;
    int counted = 1;
    for (std::size_t g = 0; g < grid.dx.size(); ++g) {
        Float4 taps[4];
        linearTexelLevels<4>(source, (grid.dx[g] + (x + shiftX)) * scaleX, (grid.dy[g] + (y + shiftY)) * scaleY, taps);
        for (const Float4& tap : taps) {
            // For a visible centre, transparent taps are left out of the divisor too, so they do
            // not darken the mean.
            if (opaqueCentre && tap[3] <= 0) continue;
            if (!everyColour) {
                const Float4 colour = tap[3] > 0 ? straightOfLevels(tap) : Float4{};
                const Float4 apart = colour - centreStraight;
                if (std::max({std::abs(apart[0]), std::abs(apart[1]), std::abs(apart[2])}) > threshold) continue;
            }
            sum += tap;
            ++counted;
        }
    }
    // The sum holds premultiplied levels, so fainter taps weigh less. The count starts at 1 for
    // the centre and is never zero.
    const Float4 mean = sum * (1.0f / (255.0f * float(counted)));
    out[3] = centre[3] * (1.0f / 255.0f);
    // More opaque neighbours can lift the mean above the centre's alpha, which premultiplied
    // colour may not exceed: a mean of 0.8 under alpha 0.5 is stored as 0.5.
    for (int c = 0; c < 3; ++c) out[c] = std::min(mean[c], out[3]);
}

void edges(const FragmentArgs& args, float x, float y, float* out) {
    const auto& u = args.uniforms;
    const FragmentSampler& source = args.samplers[0];
    const int px = int(std::floor(x)), py = int(std::floor(y));
    const Rgba centre = source.texel(px, py);
    const Rgba colour = straight(centre);
    const float threshold = u[5] / 255.0f;
    bool edge = false;
    // Transparent texels compare as black, so they form an edge against bright paint but not
    // against black paint.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        edge = edge || colourDistance(straight(source.texel(px + dx, py + dy)), colour) > threshold;
    if (u[8] > 1.5f) {
        if (edge)
            storePremultiplied(out, 1, 1, 1, centre[3]);
        else
            std::copy(centre.begin(), centre.end(), out);
    } else {
        const float v = edge ? 1.0f : 0.0f;
        storePremultiplied(out, v, v, v, centre[3]);
    }
}

VD_INLINE void shadeSmartBlurSpan(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    const float top = args.uniforms[2];
    if (args.uniforms[3] > 0.5f) {
        for (int i = 0; i < count; ++i) edges(args, xs[i], ys[i] + top, rgba + 4 * i);
        return;
    }
    // A source without texels is transparent.
    if (args.samplers[0].width <= 0 || args.samplers[0].height <= 0) {
        std::fill_n(rgba, 4 * count, 0.0f);
        return;
    }
    // Radius and q are limited just as in selectiveMean, whose jitter step has to match this
    // grid's spacing.
    const SmartGrid grid = gridOf(std::max(0.0f, args.uniforms[4]), std::max(1, int(args.uniforms[6])));
    for (int i = 0; i < count; ++i) selectiveMean(args, grid, xs[i], ys[i] + top, rgba + 4 * i);
}

// The same loops built twice, for any x86-64 and for AVX2, with the same results on both.
void shadeSmartBlurPortable(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeSmartBlurSpan(args, xs, ys, count, rgba);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2_EXACT void shadeSmartBlurAvx2(const FragmentArgs& args, const float* xs, const float* ys, int count,
                                      float* rgba) {
    shadeSmartBlurSpan(args, xs, ys, count, rgba);
}
#endif

}  // namespace

FragmentProgram smartBlurProgram() {
    FragmentProgram program;
    program.assetName = kSmartBlurProgram;
    program.uniformCount = kSmartBlurUniformCount;
    program.samplerCount = 2;
#if VD_HAVE_AVX2_PATH
    // The AVX2 build may only be entered behind this check, as its instructions fault on
    // processors that lack them.
    if (kernels::useAvx2()) {
        program.shadeRow = shadeSmartBlurAvx2;
        return program;
    }
#endif
    program.shadeRow = shadeSmartBlurPortable;
    return program;
}

}  // namespace vd
