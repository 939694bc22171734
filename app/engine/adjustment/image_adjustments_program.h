// The adjustments pixel program, registered as "shaders/image_adjustments.frag": 190 float
// uniforms in the order of adjustment_uniforms.h and four samplers (source, noise, LUT picture,
// tone-curve table). The maths is ours; each block is skipped whole when its uniforms leave it
// off, and each works on a row at a time in plain float arrays the compiler vectorises; the
// texture taps and the heavier colour blocks take eight pixels at a time on CPUs with AVX2, with
// the same float steps, so every CPU makes the same bytes.
#pragma once

namespace vd {

class FragmentProgramRegistry;
struct FragmentProgram;

inline constexpr const char* kImageAdjustmentsProgram = "shaders/image_adjustments.frag";

FragmentProgram imageAdjustmentsProgram();
// Adds the program unless the registry holds one of its name.
void registerImageAdjustmentsProgram(FragmentProgramRegistry& registry);

}  // namespace vd
