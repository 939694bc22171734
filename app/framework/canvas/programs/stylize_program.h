// The legacy stylize program. Find edges (mode 0): one minus amount times the Sobel gradient
// magnitude of each straight channel, dark edges on white. Emboss (mode 1): mid-grey plus
// amount times the luminance difference across the down-right diagonal. Alpha is the input's.
//
// Uniforms: 0, 1 width and height; 2 mode; 3 amount (factor). Sampler: 0 the image.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kStylizeUniformCount = 4;

FragmentProgram stylizeProgram();

}  // namespace vd
