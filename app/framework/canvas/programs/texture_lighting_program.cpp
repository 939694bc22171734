/*
 * Tiles an albedo, a normal map and an optional third picture over the row at one wrapped
 * coordinate, lights each pixel and writes it out premultiplied with the albedo's alpha.
 * textureLightingProgram returns only the description; the work lies in its shadeRow function,
 * which works out the light, half vector and settings once a row before the pixel loop.
 */
#include "framework/canvas/programs/texture_lighting_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"

#include <cmath>

namespace vd {

using namespace program_math;

namespace {

constexpr float kAmbient = 0.35f;

// The fraction above the next lower whole number, so tiling runs on unbroken left of and above the
// origin: -0.25 gives 0.75, not 0.25.
float wrapUnit(float v) { return v - std::floor(v); }

struct Vec3 {
    float x, y, z;
};

// A zero vector has no direction and would divide by zero; it gives the one that faces the viewer.
Vec3 normalized(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{0, 0, 1};
}

float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

FragmentProgram textureLightingProgram() {
    FragmentProgram program;
    program.assetName = kTextureLightingProgram;
    program.uniformCount = kTextureLightingUniformCount;
    program.samplerCount = 3;
    program.shadeRow = [](const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
        const float* u = args.uniforms.data();
        const Vec3 light = normalized({u[8], u[9], u[10]});
        // The viewer looks along z, so adding (0, 0, 1) to the unit light gives the half vector.
        const Vec3 half = normalized({light.x, light.y, light.z + 1.0f});
        const float strength = u[11], baseRoughness = u[12];
        const bool hasArm = u[13] >= 0.5f;
        const float texW = std::max(1.0f, u[6]), texH = std::max(1.0f, u[7]);
        for (int i = 0; i < count; ++i) {
            const float dx = xs[i] - u[0], dy = ys[i] - u[1];
            const float tu = wrapUnit((u[2] * dx + u[4] * dy) / texW), tv = wrapUnit((u[3] * dx + u[5] * dy) / texH);
            const Rgba albedo = straight(args.samplers[0].sample(tu, tv));
            const Rgba bump = straight(args.samplers[1].sample(tu, tv));
            // Strength fades the map towards a flat surface: 0 gives (0, 0, 1), 1 the map's own
            // normal.
            const Vec3 normal = normalized({(bump[0] * 2 - 1) * strength, (bump[1] * 2 - 1) * strength,
                                            1.0f + (bump[2] * 2 - 1 - 1.0f) * strength});
            float occlusion = 1, roughness = baseRoughness;
            if (hasArm) {
                const Rgba arm = straight(args.samplers[2].sample(tu, tv));
                occlusion = arm[0];
                // A map value of 0.5 leaves the uniform's roughness as it is.
                roughness = std::clamp(roughness * arm[1] * 2.0f, 0.0f, 1.0f);
            }
            const float diffuse = std::max(0.0f, dot(normal, light));
            // Roughness 0 gives exponent 128, roughness 1 gives 2, where the last factor also
            // removes the highlight.
            const float shininess = 2.0f + (1.0f - roughness) * 126.0f;
            const float specular = std::pow(std::max(0.0f, dot(normal, half)), shininess) * (1.0f - roughness);
            const float shade = (kAmbient + (1 - kAmbient) * diffuse) * occlusion;
            float colour[3];
            for (int c = 0; c < 3; ++c) {
                const float tinted = albedo[c] + (albedo[c] * u[14 + c] - albedo[c]) * u[17];
                colour[c] = tinted * shade + specular;
            }
            storePremultiplied(rgba + 4 * i, colour[0], colour[1], colour[2], albedo[3]);
        }
    };
    return program;
}

}  // namespace vd
