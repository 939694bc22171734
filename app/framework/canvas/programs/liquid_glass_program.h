// The liquid glass program (magnifier and liquid glass material): see glass_optics.h.
//
// Uniforms: 0, 1 the glass rectangle's top-left corner; 2, 3 its size; 4, 5 the backdrop
// coordinate at the corner; 6, 7 the backdrop step per pixel; 8 refraction; 9 surface reach
// (0..1 of 16 pixels); 10 edge highlight; 11 dispersion; 12 glyph surface flag; 13 frost
// radius; 14 frost grain; 15 surface exponent. Samplers: 0 backdrop, 1 body, 2 noise.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kLiquidGlassUniformCount = 16;

FragmentProgram liquidGlassProgram();

}  // namespace vd
