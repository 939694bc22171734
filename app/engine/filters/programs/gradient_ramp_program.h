// The gradient ramp program: the position along the gradient's shape (linear, radial, angle,
// reflected, diamond), reversed or dithered as asked, evaluated by the ramp model itself.
//
// Uniforms (108): 0, 1 origin; 2, 3 end point; 4 shape; 5 reverse; 6 dither; 7 interpolation;
// 8, 9 colour and opacity stop counts; 10 dither amplitude; 11 aspect; then blocks of 12:
// colour positions, colour midpoint exponents, reds, greens, blues, opacity positions, opacity
// midpoint exponents, opacities. No samplers.
#pragma once

namespace vd {

struct FragmentProgram;
class FragmentProgramRegistry;

inline constexpr int kGradientRampUniformCount = 108;

FragmentProgram gradientRampProgram();
// Adds the program unless registry holds one under its name.
void registerGradientRampProgram(FragmentProgramRegistry& registry);

}  // namespace vd
