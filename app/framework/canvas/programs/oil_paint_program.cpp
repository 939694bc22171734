#include "framework/canvas/programs/oil_paint_program.h"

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

struct OilUniforms {
    float width, height, top, pass, smoothing, steps, bristle, strokeLength, lightX, lightY, shine, lighting, shiftX,
        shiftY, inverseScale;
};

OilUniforms uniformsOf(const FragmentArgs& args) {
    const auto& u = args.uniforms;
    return {u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14]};
}

// What one span of a pass reads: the samplers with the scale from picture pixels to each one's
// texels, and the weights of a stroke's steps.
struct OilSources {
    const FragmentSampler& picture;
    const FragmentSampler& flow;
    const FragmentSampler& noise;
    float pictureX, pictureY, flowX, flowY;
    int steps;
    // Index i: the Gaussian weight of step i of steps along a stroke.
    std::vector<float> weights;
};

OilSources sourcesOf(const FragmentArgs& args, const OilUniforms& u) {
    const FragmentSampler& picture = args.samplers[0];
    const FragmentSampler& flow = args.samplers[1];
    OilSources s{picture,
                 flow,
                 args.samplers[2],
                 float(picture.width) / u.width,
                 float(picture.height) / u.height,
                 float(flow.width) / u.width,
                 float(flow.height) / u.height,
                 std::max(1, int(u.steps)),
                 {}};
    s.weights.resize(std::size_t(s.steps) + 1);
    for (int i = 1; i <= s.steps; ++i) {
        const float t = float(i) / float(s.steps);
        s.weights[std::size_t(i)] = std::exp(-2 * t * t);
    }
    return s;
}

struct Flow {
    float dx, dy, anisotropy;
};

// The stroke directions of four doubled angles (c, sine) as unit vectors. The field holds
// (cos 2a, sin 2a) for the stroke angle a in (-90, 90] degrees, and (1 + cos 2a, sin 2a) =
// 2 cos a (cos a, sin a) points along a itself: square roots to normalise instead of an arc
// tangent, a cosine and a sine at every step. No direction at all reads as angle 0, a doubled
// angle of exactly 180 degrees as 90.
VD_INLINE void unitLanes(Float4 c, Float4 sine, Float4& dx, Float4& dy) {
    const Float4 half = sqrtLanes(c * c + sine * sine) + c;
    const Float4 length = half * half + sine * sine;
    const auto some = length > 1e-20f;
    const auto backwards = c < 0;
    const Float4 zero{}, one = zero + 1;
    const Float4 inverse = one / sqrtLanes(some ? length : one);
    dx = some ? half * inverse : backwards ? zero : one;
    dy = some ? sine * inverse : backwards ? one : zero;
}

VD_INLINE Flow flowAt(const OilSources& s, float x, float y) {
    const Float4 f = linearTexel(s.flow, x * s.flowX, y * s.flowY);
    Float4 dx, dy;
    unitLanes(Float4{} + (f[0] * 2 - 1), Float4{} + (f[1] * 2 - 1), dx, dy);
    return {dx[0], dy[0], f[2]};
}

VD_INLINE Float4 pictureAt(const OilSources& s, float x, float y) {
    return linearTexel(s.picture, x * s.pictureX, y * s.pictureY);
}

// The same in levels, for the strokes' sums: their colour is a ratio of sums, whatever the scale.
VD_INLINE Float4 pictureLevelsAt(const OilSources& s, float x, float y) {
    return linearTexelLevels(s.picture, x * s.pictureX, y * s.pictureY);
}

// The strokes of two pixels, traced side by side: three lines across the flow through each pixel,
// each line followed both ways. A step's direction maths runs on vector lanes, four strokes at a
// time, and the twelve strokes' texel reads and square roots overlap: one stroke alone would wait
// for each step's reads and roots before it can take the next.
constexpr int kPairStrokes = 12;
constexpr int kPairGroups = kPairStrokes / 4;

struct StrokePair {
    // Lane k of group g is stroke s = 4 g + k: of pixel s / 6 along line s % 3, backwards where
    // s % 6 is 3 or more.
    Float4 x[kPairGroups], y[kPairGroups], step[kPairGroups], direction[kPairGroups];
    Float4 paint[kPairStrokes] = {};
};

// Each stroke from (x, y) along the field, its first step taken in its direction times the
// field's, every later one keeping the way the previous one went, gathering its weighted paint.
VD_INLINE void traceStrokes(const OilSources& s, StrokePair& pair) {
    Float4 previousX[kPairGroups] = {}, previousY[kPairGroups] = {};
    const Float4 zero{}, one = zero + 1;
    for (int i = 1; i <= s.steps; ++i) {
        Float4 f[kPairStrokes];
        for (int g = 0; g < kPairGroups; ++g)
            linearTexelLevels<4>(s.flow, pair.x[g] * s.flowX, pair.y[g] * s.flowY, f + 4 * g);
        const float weight = s.weights[std::size_t(i)];
        for (int g = 0; g < kPairGroups; ++g) {
            const Float4* q = f + 4 * g;
            const Float4 c = Float4{q[0][0], q[1][0], q[2][0], q[3][0]} * (2.0f / 255.0f) - 1;
            const Float4 sine = Float4{q[0][1], q[1][1], q[2][1], q[3][1]} * (2.0f / 255.0f) - 1;
            Float4 dx, dy;
            unitLanes(c, sine, dx, dy);
            const Float4 turn = i == 1                                      ? pair.direction[g]
                                : dx * previousX[g] + dy * previousY[g] < 0 ? zero - one
                                                                            : one;
            dx *= turn, dy *= turn;
            previousX[g] = dx, previousY[g] = dy;
            pair.x[g] += dx * pair.step[g], pair.y[g] += dy * pair.step[g];
        }
        for (int g = 0; g < kPairGroups; ++g) {
            Float4 paint[4];
            linearTexelLevels<4>(s.picture, pair.x[g] * s.pictureX, pair.y[g] * s.pictureY, paint);
            for (int k = 0; k < 4; ++k) pair.paint[4 * g + k] += paint[k] * weight;
        }
    }
}

// The paint of two pixels (the same pixel twice when a span has one left).
VD_INLINE void strokes(const OilSources& s, const OilUniforms& u, const float* x, const float* y, float* const* out) {
    StrokePair pair;
    float lineX[6], lineY[6], step[kPairStrokes], direction[kPairStrokes];
    for (int p = 0; p < 2; ++p) {
        const Flow f = flowAt(s, x[p], y[p]);
        for (int line = 0; line < 3; ++line) {
            const float across = float(line - 1) * 0.5f * u.smoothing;
            lineX[3 * p + line] = x[p] - f.dy * across, lineY[3 * p + line] = y[p] + f.dx * across;
        }
        for (int k = 6 * p; k < 6 * p + 6; ++k) {
            step[k] = u.strokeLength * (0.35f + 0.65f * f.anisotropy) / float(s.steps);
            direction[k] = k % 6 < 3 ? 1.0f : -1.0f;
        }
    }
    for (int g = 0; g < kPairGroups; ++g)
        for (int k = 0; k < 4; ++k) {
            const int stroke = 4 * g + k, line = 3 * (stroke / 6) + stroke % 3;
            pair.x[g][k] = lineX[line], pair.y[g][k] = lineY[line];
            pair.step[g][k] = step[stroke], pair.direction[g][k] = direction[stroke];
        }
    traceStrokes(s, pair);
    for (int p = 0; p < 2; ++p) {
        Float4 sum{};
        for (int line = 0; line < 3; ++line) {
            const Float4 centre = pictureLevelsAt(s, lineX[3 * p + line], lineY[3 * p + line]);
            sum += (centre + pair.paint[6 * p + line] + pair.paint[6 * p + line + 3]) * (line == 1 ? 1.0f : 0.5f);
        }
        const float alpha = pictureAt(s, x[p], y[p])[3];
        // The stroke's straight mean colour, painted with the pixel's own alpha.
        for (int c = 0; c < 3; ++c) out[p][c] = sum[3] > 0 ? std::min(alpha, sum[c] / sum[3] * alpha) : 0;
        out[p][3] = alpha;
    }
}

// Premultiplied levels as straight colour in 0..1 (straight() of them in one division), alpha too.
VD_INLINE Float4 straightOf(Float4 levels) {
    if (!(levels[3] > 0)) return Float4{};
    const Float4 colour = levels / levels[3];
    return Float4{std::min(colour[0], 1.0f), std::min(colour[1], 1.0f), std::min(colour[2], 1.0f),
                  levels[3] * (1.0f / 255.0f)};
}

// The frost noise in 0..1, tiled, stretched four times along the stroke.
VD_INLINE float bristleNoise(const OilSources& s, const OilUniforms& u, float x, float y, const Flow& f) {
    const FragmentSampler& noise = s.noise;
    if (noise.width <= 0 || noise.height <= 0) return 0.5f;
    const float lx = (x + u.shiftX) * u.inverseScale, ly = (y + u.shiftY) * u.inverseScale;
    const float along = (lx * f.dx + ly * f.dy) / 4, across = -lx * f.dy + ly * f.dx;
    const float column = along / float(noise.width), row = across / float(noise.height);
    return nearestTexel(noise, (column - std::floor(column)) * float(noise.width),
                        (row - std::floor(row)) * float(noise.height))[0];
}

// The paint's height right of, left of, below and above (x, y): its luminance and the bristle.
VD_INLINE Float4 heightsAround(const OilSources& s, const OilUniforms& u, float x, float y, const Flow& f) {
    const Float4 xs = Float4{1, -1, 0, 0} + x, ys = Float4{0, 0, 1, -1} + y;
    Float4 levels[4];
    linearTexelLevels<4>(s.picture, xs * s.pictureX, ys * s.pictureY, levels);
    Float4 heights;
    for (int k = 0; k < 4; ++k) {
        const Float4 p = straightOf(levels[k]);
        heights[k] = luminance(p[0], p[1], p[2]) + u.bristle * 0.08f * (bristleNoise(s, u, xs[k], ys[k], f) - 0.5f);
    }
    return heights;
}

// v^24 by squaring.
VD_INLINE float power24(float v) {
    const float cube = v * v * v, sixth = cube * cube, twelfth = sixth * sixth;
    return twelfth * twelfth;
}

VD_INLINE void body(const OilSources& s, const OilUniforms& u, float x, float y, float* out) {
    const Flow f = flowAt(s, x, y);
    const Float4 paint = straightOf(linearTexelLevels(s.picture, x * s.pictureX, y * s.pictureY));
    float shade = 1;
    float highlight = 0;
    if (u.lighting >= 0.5f) {
        const Float4 heights = heightsAround(s, u, x, y, f);
        const float gx = heights[0] - heights[1], gy = heights[2] - heights[3];
        const float nx = -gx * 6, ny = -gy * 6, length = std::sqrt(nx * nx + ny * ny + 1);
        const float lz = 0.8f, lLength = std::sqrt(u.lightX * u.lightX + u.lightY * u.lightY + lz * lz);
        const float facing = (nx * u.lightX + ny * u.lightY + lz) / (length * lLength);
        shade = 0.35f + 0.65f * std::max(0.0f, facing) / (lz / lLength);
        const float reflected = std::max(0.0f, 2 * facing * (1 / length) - lz / lLength);
        highlight = u.shine * 0.12f * power24(reflected);
    } else {
        shade = 1 + u.bristle * 0.03f * (bristleNoise(s, u, x, y, f) - 0.5f);
    }
    storePremultiplied(out, paint[0] * shade + highlight, paint[1] * shade + highlight, paint[2] * shade + highlight,
                       paint[3]);
}

VD_INLINE void shadeOilSpan(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    const OilUniforms u = uniformsOf(args);
    // A picture or flow field without texels paints nothing.
    if (args.samplers[0].width <= 0 || args.samplers[0].height <= 0 || args.samplers[1].width <= 0 ||
        args.samplers[1].height <= 0) {
        std::fill_n(rgba, 4 * count, 0.0f);
        return;
    }
    const OilSources sources = sourcesOf(args, u);
    if (u.pass < 0.5f) {
        for (int i = 0; i < count; i += 2) {
            const int j = std::min(i + 1, count - 1);
            const float x[2] = {xs[i], xs[j]}, y[2] = {ys[i] + u.top, ys[j] + u.top};
            float* out[2] = {rgba + 4 * i, rgba + 4 * j};
            strokes(sources, u, x, y, out);
        }
        return;
    }
    for (int i = 0; i < count; ++i) body(sources, u, xs[i], ys[i] + u.top, rgba + 4 * i);
}

// The same loops built twice, for any x86-64 and for AVX2, with the same results on both.
void shadeOilPortable(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeOilSpan(args, xs, ys, count, rgba);
}

#if VD_HAVE_AVX2_PATH
VD_AVX2_EXACT void shadeOilAvx2(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    shadeOilSpan(args, xs, ys, count, rgba);
}
#endif

}  // namespace

FragmentProgram oilPaintProgram() {
    FragmentProgram program;
    program.assetName = kOilPaintProgram;
    program.uniformCount = kOilPaintUniformCount;
    program.samplerCount = 3;
#if VD_HAVE_AVX2_PATH
    if (kernels::useAvx2()) {
        program.shadeRow = shadeOilAvx2;
        return program;
    }
#endif
    program.shadeRow = shadeOilPortable;
    return program;
}

}  // namespace vd
