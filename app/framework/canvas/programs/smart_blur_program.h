// The smart blur program, drawn band by band.
//
// First pass (edge flag 0): the mean of the samples of a (2q + 1) x (2q + 1) grid spread over the
// radius whose straight colour lies within the threshold of the centre's on every channel; the
// centre always counts, so a lone detail keeps its colour while flat areas smooth out. The grid
// is shifted per pixel by the noise texel at the pixel's position plus the noise origin (a
// fixed place in the document, so the grain does not move with the padding).
// Edge pass (edge flag 1): a pixel whose straight colour differs from one of its four
// neighbours by more than the threshold is an edge; edge mode 1 draws white edges on black,
// edge mode 2 draws them white over the image. Alpha is kept.
//
// Uniforms: 0, 1 width and height; 2 top row of the band; 3 edge flag; 4 radius in pixels;
// 5 threshold in levels; 6 quality q; 7 jittered; 8 edge mode; 9, 10 noise origin.
// Samplers: 0 the source (bilinear), 1 the noise texture (unfiltered).
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kSmartBlurUniformCount = 11;

FragmentProgram smartBlurProgram();

}  // namespace vd
