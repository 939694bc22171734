// The glass refraction program (glass material without liquid optics): see glass_optics.h; the
// slope is read across the edge width.
//
// Uniforms: 0, 1 origin; 2, 3 size; 4, 5 backdrop coordinate at the origin; 6, 7 backdrop step
// per pixel; 8 refraction; 9 edge width in pixels; 10 edge highlight; 11 dispersion; 12 frost
// radius; 13 frost grain. Samplers: 0 backdrop, 1 body, 2 noise.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kGlassRefractionUniformCount = 14;

FragmentProgram glassRefractionProgram();

}  // namespace vd
