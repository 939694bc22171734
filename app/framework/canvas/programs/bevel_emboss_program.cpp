/*
 * Shades a relief from a distance field, one row of pixels per call. The row function unpacks the
 * uniforms into an Inputs, then shade takes four heights around each pixel, turns their slope into
 * a normal and compares its light with that of a flat surface. Each height starts from a decoded
 * distance, which profile maps to 0..1 before the tables, depth and pattern act on it. Nothing is
 * kept between calls.
 */
#include "framework/canvas/programs/bevel_emboss_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// At t = 0.5 the sine gives about 0.707, the straight ramp 0.5 and their mean about 0.604; all
// three meet at 0 and 1.
float shaped(int technique, float t) {
    const float round = std::sin(t * std::numbers::pi_v<float> / 2);
    switch (technique) {
        case 1: return t;
        case 2: return (t + round) / 2;
        default: return round;
    }
}

float lookup(const float* table, float x) {
    const float at = std::clamp(x, 0.0f, 1.0f) * 255.0f;
    // Capped at 254 so that i + 1 stays inside the 256 entries: x = 1 gives i = 254 with a
    // fraction of 1, which is exactly the last entry.
    const int i = std::min(254, int(at));
    return table[i] + (table[i + 1] - table[i]) * (at - float(i));
}

float distanceAt(const FragmentSampler& field, int x, int y) {
    const auto t = field.texel(x, y);
    // Red is the high byte and green the low byte of a distance in 1/32 pixel, offset by 1024.
    // Bytes 128 and 0 make 32768 / 32 - 1024 = 0, the edge; bytes 128 and 16 make 0.5. Rounding
    // restores whole bytes before they are combined.
    return (std::round(t[0] * 255.0f) * 256.0f + std::round(t[1] * 255.0f)) / 32.0f - 1024.0f;
}

// What a row needs, unpacked once. The pointers refer to the row function's local tables and its
// arguments, so they hold only during that call; null switches the feature off.
struct Inputs {
    bevel_emboss::Relief relief;
    std::array<float, 3> light{};
    const float* gloss = nullptr;
    const float* profileTable = nullptr;
    float range = 1;
    const FragmentSampler* pattern = nullptr;
    float textureDepth = 0, offsetX = 0, offsetY = 0, tileW = 1, tileH = 1;
    bool glossFromLight = false;
};

float heightAt(const Inputs& in, const FragmentSampler& field, int x, int y) {
    const float d = distanceAt(field, x, y);
    float f = bevel_emboss::profile(in.relief, d);
    // With range 0.5 the whole table is used; with range 1, f reaches only its lower half. Below
    // 0.5, lookup holds the upper heights at the last entry.
    if (in.profileTable) f = lookup(in.profileTable, f * 0.5f / std::max(in.range, 0.01f));
    float h = in.relief.direction * in.relief.depth * in.relief.size * f;
    if (in.pattern && d < 0.5f) {
        const float u = (float(x) + 0.5f - in.offsetX) / std::max(in.tileW, 1e-3f);
        const float v = (float(y) + 0.5f - in.offsetY) / std::max(in.tileH, 1e-3f);
        // Subtracting the floor repeats the tile in both directions, also for negative
        // coordinates.
        const auto p = in.pattern->sample(u - std::floor(u), v - std::floor(v));
        const float luminance = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
        // The texture fades in over one pixel at the edge: nothing at d = 0.5, half at d = 0, all
        // of it from d = -0.5 inwards.
        h += in.textureDepth * luminance * std::clamp(0.5f - d, 0.0f, 1.0f);
    }
    return h;
}

std::array<float, 2> shade(const Inputs& in, const FragmentSampler& field, int x, int y) {
    const float gx = (heightAt(in, field, x + 1, y) - heightAt(in, field, x - 1, y)) / 2;
    const float gy = (heightAt(in, field, x, y + 1) - heightAt(in, field, x, y - 1)) / 2;
    // The 1 is the normal's upward part, so the length is never zero, even on level ground.
    const float length = std::sqrt(gx * gx + gy * gy + 1);
    const std::array<float, 3> normal{-gx / length, -gy / length, 1 / length};
    if (!in.gloss) return bevel_emboss::amounts(normal, in.light);
    if (in.glossFromLight) {
        auto a = bevel_emboss::amounts(normal, in.light);
        a[0] = lookup(in.gloss, a[0]);
        return a;
    }
    // The flat shade goes through the same table as the lit one, so a level surface still yields
    // neither highlight nor shadow, whatever the curve.
    const float lit = lookup(in.gloss, normal[0] * in.light[0] + normal[1] * in.light[1] + normal[2] * in.light[2]);
    const float flat = lookup(in.gloss, in.light[2]);
    return {std::clamp((lit - flat) / std::max(1 - flat, 0.05f), 0.0f, 1.0f),
            std::clamp((flat - lit) / std::max(flat, 0.05f), 0.0f, 1.0f)};
}

std::array<float, 256> tableOf(const FragmentSampler& sampler) {
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = sampler.texel(i, 0)[0];
    return table;
}

}  // namespace

float bevel_emboss::profile(const Relief& relief, float d) {
    const float size = std::max(relief.size, 1e-3f);
    float t = 0;
    switch (relief.style) {
        case 0: t = -d / size; break;
        case 1: t = 1 - d / size; break;
        case 2: t = 0.5f - d / size; break;
        // The fold gives 0 at d = 0 and 1 at half a size to either side.
        case 3: t = std::abs(1 - 2 * std::clamp(0.5f - d / size, 0.0f, 1.0f)); break;
        default: {
            const float width = relief.bandEnd - relief.bandStart;
            // An empty or reversed stroke band has no height; returning here also avoids dividing
            // by zero.
            if (width <= 0) return 0;
            t = (relief.bandEnd - d) / width;
        }
    }
    return shaped(relief.technique, std::clamp(t, 0.0f, 1.0f));
}

std::array<float, 2> bevel_emboss::amounts(const std::array<float, 3>& normal, const std::array<float, 3>& light) {
    const float lit = normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2];
    const float flat = light[2];
    // With flat = 0.5, lit = 0.8 gives a highlight of 0.6 and lit = 0.2 a shadow of 0.6. The 0.05
    // floor keeps the divisor from vanishing when the light is overhead or grazing.
    return {std::clamp((lit - flat) / std::max(1 - flat, 0.05f), 0.0f, 1.0f),
            std::clamp((flat - lit) / std::max(flat, 0.05f), 0.0f, 1.0f)};
}

FragmentProgram bevelEmbossProgram() {
    FragmentProgram program;
    program.assetName = kBevelEmbossProgram;
    program.uniformCount = kBevelEmbossUniformCount;
    program.samplerCount = kBevelEmbossSamplerCount;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        const FragmentSampler& field = args.samplers[0];
        Inputs in;
        in.relief = {int(u[4]), int(u[5]), u[2], u[3], u[6] < 0 ? -1.0f : 1.0f, u[10], u[11]};
        in.light = {u[7], u[8], u[9]};
        // These arrays must outlive the pixel loop, since Inputs points into them. A table
        // narrower than 256 texels is ignored.
        std::array<float, 256> gloss{}, profileTable{};
        if (u[12] > 0.5f && args.samplers[1].width >= 256) in.gloss = (gloss = tableOf(args.samplers[1])).data();
        if (u[13] > 0.5f && args.samplers[2].width >= 256)
            in.profileTable = (profileTable = tableOf(args.samplers[2])).data();
        in.range = u[14];
        if (u[15] > 0.5f) in.pattern = &args.samplers[3];
        in.textureDepth = u[16];
        in.offsetX = u[17], in.offsetY = u[18], in.tileW = u[19], in.tileH = u[20];
        in.glossFromLight = u[21] > 0.5f;
        const bool inner = in.relief.style == 0;
        for (int i = 0; i < count; ++i) {
            const int x = int(std::floor(xs[i])), y = int(std::floor(ys[i]));
            float* out = rgba + 4 * i;
            // Without a size there is no relief: both amounts are zero, and alpha stays 1 as for
            // other pixels.
            if (u[2] <= 0) {
                out[0] = out[1] = out[2] = 0, out[3] = 1;
                continue;
            }
            auto a = shade(in, field, x, y);
            if (inner) {
                // Central differences reach one pixel across the edge, so pixels just outside
                // would pick up some slope; this coverage fades them out.
                const float inside = std::clamp(0.5f - distanceAt(field, x, y), 0.0f, 1.0f);
                a[0] *= inside, a[1] *= inside;
            }
            out[0] = a[0], out[1] = a[1], out[2] = 0, out[3] = 1;
        }
    };
    return program;
}

}  // namespace vd
