// The lit texture program: the albedo tiled by an inverse placement matrix, lit by one
// directional light on its normal map: diffuse (Lambert) plus a Blinn-Phong highlight whose
// sharpness falls with roughness, ambient occlusion and roughness from the ARM picture when
// given, then tinted.
//
// Uniforms: 0, 1 the texture origin; 2..5 the inverse placement matrix (a, b, c, d: texture
// x = a dx + c dy, y = b dx + d dy); 6, 7 the albedo's size in pixels; 8..10 the light
// direction; 11 normal strength; 12 roughness; 13 ARM flag; 14..16 tint; 17 tint strength.
// Samplers: 0 albedo, 1 normal map, 2 ARM (or the albedo).
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kTextureLightingUniformCount = 18;

FragmentProgram textureLightingProgram();

}  // namespace vd
