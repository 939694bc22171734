// The unsharp mask program: the input plus amount times (input - blur), per straight colour
// channel, where that difference exceeds the threshold. With a knee the weight rises smoothly
// from the threshold to threshold + knee instead of jumping. Alpha is the input's.
//
// Uniforms: 0, 1 width and height; 2 amount (1 = 100 %); 3 threshold (0..1); 4 knee (0..1).
// Samplers: 0 the input, 1 its blur.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kUnsharpMaskUniformCount = 5;

FragmentProgram unsharpMaskProgram();

namespace unsharp {

// The sharpened straight channel value for an input value, its blurred value and the settings.
float sharpen(float input, float blurred, float amount, float threshold, float knee);

}  // namespace unsharp
}  // namespace vd
