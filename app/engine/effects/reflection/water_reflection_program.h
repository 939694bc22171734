// The ripple reflection program ("shaders/water_reflection.frag"): each output pixel d rows below
// the reflection's top shows the body row d / stretch above the waterline (moved by the wave's
// vertical shift), its column moved sideways by the wave and the skew and scaled about the layer's
// centre by the perspective, sampled at the nearest pixel; transparent where that lies off the body.
//
// Uniforms: 0, 1 output size; 2, 3, 4, 5 source rectangle in body pixels (left, top, width, height;
// its bottom is the waterline); 6 ripple; 7 wavelength; 8, 9, 10 the three phases; 11 seed;
// 12, 13 body size; 14 perspective; 15 stretch; 16 tan(skew); 17 the layer's centre x from the
// output's left (0: the output's middle). Sampler 0: the body.
#pragma once

namespace vd {

class FragmentProgramRegistry;
struct FragmentProgram;

inline constexpr const char* kWaterReflectionProgram = "shaders/water_reflection.frag";
inline constexpr int kWaterReflectionUniformCount = 18;

FragmentProgram waterReflectionProgram();
void registerWaterReflectionProgram(FragmentProgramRegistry& registry);

}  // namespace vd
