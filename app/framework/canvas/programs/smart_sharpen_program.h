// The smart sharpen program: the source pushed away from its blurred copy, as an unsharp mask,
// with three brakes. Differences below the noise threshold fade in smoothly over one more
// threshold's width, so grain is left alone. The shadow mask's luminance below the shadow tonal
// width (a smooth ramp down to 0) fades the sharpening by the shadow fade, and the highlight
// mask's luminance above 1 - highlight tonal width fades it by the highlight fade, so dark and
// bright areas do not clip into halos.
//
// Uniforms: 0, 1 width and height; 2 amount; 3 noise threshold (0..1); 4, 5 shadow fade and
// tonal width; 6, 7 highlight fade and tonal width.
// Samplers: 0 the source, 1 the blurred copy, 2 the shadow mask, 3 the highlight mask.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kSmartSharpenUniformCount = 8;

FragmentProgram smartSharpenProgram();

}  // namespace vd
