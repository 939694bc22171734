#include "framework/canvas/programs/oil_paint_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace {

struct OilUniforms {
    float width, height, top, pass, smoothing, steps, bristle, strokeLength, lightX, lightY, shine, lighting,
        shiftX, shiftY, inverseScale;
};

OilUniforms uniformsOf(const FragmentArgs& args) {
    const auto& u = args.uniforms;
    return {u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14]};
}

struct Flow {
    float dx, dy, anisotropy;
};

Flow flowAt(const FragmentSampler& flow, const OilUniforms& u, float x, float y) {
    const Rgba f = flow.sample(x / u.width, y / u.height);
    const float angle = std::atan2(f[1] * 2 - 1, f[0] * 2 - 1) / 2;
    return {std::cos(angle), std::sin(angle), f[2]};
}

Rgba pictureAt(const FragmentSampler& picture, const OilUniforms& u, float x, float y) {
    return picture.sample(x / u.width, y / u.height);
}

// Weighted paint along the stroke through (x, y), following the field step by step.
void addStroke(const FragmentArgs& args, const OilUniforms& u, float x, float y, float direction, float reach,
               Rgba& sum, float& total) {
    const int steps = std::max(1, int(u.steps));
    const float step = reach / float(steps);
    float px = x, py = y, previousX = 0, previousY = 0;
    for (int i = 1; i <= steps; ++i) {
        Flow f = flowAt(args.samplers[1], u, px, py);
        if (i > 1 && f.dx * previousX + f.dy * previousY < 0) f.dx = -f.dx, f.dy = -f.dy;
        if (i == 1) f.dx *= direction, f.dy *= direction;
        previousX = f.dx, previousY = f.dy;
        px += f.dx * step, py += f.dy * step;
        const float t = float(i) / float(steps);
        const float w = std::exp(-2 * t * t);
        const Rgba p = pictureAt(args.samplers[0], u, px, py);
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * w;
        total += w;
    }
}

void strokes(const FragmentArgs& args, const OilUniforms& u, float x, float y, float* out) {
    const Flow f = flowAt(args.samplers[1], u, x, y);
    const float reach = u.strokeLength * (0.35f + 0.65f * f.anisotropy);
    Rgba sum{};
    float total = 0;
    for (const float across : {-0.5f, 0.0f, 0.5f}) {
        const float ox = x - f.dy * across * u.smoothing, oy = y + f.dx * across * u.smoothing;
        const float w = across == 0 ? 1.0f : 0.5f;
        const Rgba centre = pictureAt(args.samplers[0], u, ox, oy);
        for (int c = 0; c < 4; ++c) sum[c] += centre[c] * w;
        total += w;
        Rgba line{};
        float lineTotal = 0;
        addStroke(args, u, ox, oy, 1, reach, line, lineTotal);
        addStroke(args, u, ox, oy, -1, reach, line, lineTotal);
        for (int c = 0; c < 4; ++c) sum[c] += line[c] * w;
        total += lineTotal * w;
    }
    const float alpha = pictureAt(args.samplers[0], u, x, y)[3];
    // The stroke's straight mean colour, painted with the pixel's own alpha.
    for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0 ? std::min(alpha, sum[c] / sum[3] * alpha) : 0;
    out[3] = alpha;
}

// The frost noise in 0..1, tiled, stretched four times along the stroke.
float bristleNoise(const FragmentArgs& args, const OilUniforms& u, float x, float y, const Flow& f) {
    const FragmentSampler& noise = args.samplers[2];
    if (noise.width <= 0 || noise.height <= 0) return 0.5f;
    const float lx = (x + u.shiftX) * u.inverseScale, ly = (y + u.shiftY) * u.inverseScale;
    const float along = (lx * f.dx + ly * f.dy) / 4, across = -lx * f.dy + ly * f.dx;
    const float s = along / float(noise.width), t = across / float(noise.height);
    return noise.sample(s - std::floor(s), t - std::floor(t))[0];
}

float heightAt(const FragmentArgs& args, const OilUniforms& u, float x, float y, const Flow& f) {
    const Rgba p = straight(pictureAt(args.samplers[0], u, x, y));
    return luminance(p[0], p[1], p[2]) + u.bristle * 0.08f * (bristleNoise(args, u, x, y, f) - 0.5f);
}

void body(const FragmentArgs& args, const OilUniforms& u, float x, float y, float* out) {
    const Flow f = flowAt(args.samplers[1], u, x, y);
    const Rgba paint = straight(pictureAt(args.samplers[0], u, x, y));
    float shade = 1;
    float highlight = 0;
    if (u.lighting >= 0.5f) {
        const float gx = heightAt(args, u, x + 1, y, f) - heightAt(args, u, x - 1, y, f);
        const float gy = heightAt(args, u, x, y + 1, f) - heightAt(args, u, x, y - 1, f);
        const float nx = -gx * 6, ny = -gy * 6, length = std::sqrt(nx * nx + ny * ny + 1);
        const float lz = 0.8f, lLength = std::sqrt(u.lightX * u.lightX + u.lightY * u.lightY + lz * lz);
        const float facing = (nx * u.lightX + ny * u.lightY + lz) / (length * lLength);
        shade = 0.35f + 0.65f * std::max(0.0f, facing) / (lz / lLength);
        const float reflected = std::max(0.0f, 2 * facing * (1 / length) - lz / lLength);
        highlight = u.shine * 0.12f * std::pow(reflected, 24.0f);
    } else {
        shade = 1 + u.bristle * 0.03f * (bristleNoise(args, u, x, y, f) - 0.5f);
    }
    storePremultiplied(out, paint[0] * shade + highlight, paint[1] * shade + highlight, paint[2] * shade + highlight,
                       paint[3]);
}

}  // namespace

FragmentProgram oilPaintProgram() {
    FragmentProgram program;
    program.assetName = kOilPaintProgram;
    program.uniformCount = kOilPaintUniformCount;
    program.samplerCount = 3;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const OilUniforms u = uniformsOf(args);
        for (int i = 0; i < count; ++i) {
            const float x = xs[i], y = ys[i] + u.top;
            if (u.pass < 0.5f)
                strokes(args, u, x, y, rgba + 4 * i);
            else
                body(args, u, x, y, rgba + 4 * i);
        }
    };
    return program;
}

}  // namespace vd
