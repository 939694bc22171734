// The high pass program: what the blur removed, input minus its blur in straight colour, drawn
// around mid-grey (0.5 + difference) with the input's alpha.
//
// Uniforms: 0, 1 width and height. Samplers: 0 the input, 1 its blur.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kHighPassUniformCount = 2;

FragmentProgram highPassProgram();

}  // namespace vd
