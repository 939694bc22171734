// The bevel-and-emboss program: turns a packed distance field into highlight (red) and shadow
// (green) amounts of a relief lit from one direction.
//
// The relief: each style places a band across the edge and a position t in it, 0 at the band's
// low side and 1 at its high side. inner: t = -d / size, inside the edge; outer: t = 1 - d / size,
// outside; emboss: t = 0.5 - d / size across it; pillow: the same band folded at the edge, which
// lies lowest; stroke emboss: the stroke's band, t = (end - d) / (end - start). Each technique
// shapes the height f(t): smooth a quarter sine (steep at the edge, flat at the top), chisel hard
// the straight ramp, chisel soft the two averaged. A profile table maps f (through the range) to
// a new height. The height is direction x depth x size x f, plus a texture's luminance x its depth
// inside the body. The normal comes from central differences of the height; shade = n . light;
// what faces the light more than the flat surface is highlight, what faces it less is shadow, each
// normalised by how far the flat shade is from full light or from dark. A gloss table maps the
// shade (or with gloss from light, the highlight alone). An inner relief stays inside the body.
//
// Uniforms: 0, 1 field size; 2 size; 3 depth (1 = 100 %); 4 style (inner, outer, emboss, pillow,
// stroke emboss); 5 technique (smooth, chisel hard, chisel soft); 6 direction (1 up, -1 down);
// 7, 8, 9 light vector (y down); 10, 11 stroke band; 12 gloss table bound; 13 profile table bound;
// 14 range; 15 texture bound; 16 texture depth; 17, 18 texture offset; 19, 20 tile size;
// 21 gloss from light. Samplers: 0 the field (nearest), 1 gloss table, 2 profile table, 3 pattern.
#pragma once

#include <array>

namespace vd {

struct FragmentProgram;

inline constexpr int kBevelEmbossUniformCount = 22;
inline constexpr int kBevelEmbossSamplerCount = 4;

FragmentProgram bevelEmbossProgram();

namespace bevel_emboss {

struct Relief {
    int style = 0;
    int technique = 0;
    float size = 1;
    float depth = 1;
    float direction = 1;
    float bandStart = 0;
    float bandEnd = 0;
};

// The height of the relief at signed distance d (pixels, before depth and direction), 0..1.
float profile(const Relief& relief, float d);
// (highlight, shadow) for a surface normal and the light.
std::array<float, 2> amounts(const std::array<float, 3>& normal, const std::array<float, 3>& light);

}  // namespace bevel_emboss
}  // namespace vd
