// The directional blur program: the mean of samples taken along a motion of the image, a
// translation, a rotation about a centre or a scaling about a centre.
//
// Uniforms: 0, 1 width and height; 2 motion kind (0 translate, 1 spin, 2 zoom); 3, 4 the centre;
// 5, 6 the direction; 7 tap a; 8 tap b; 9 jittered (1) or plain (0).
// Samplers: 0 the image (bilinear), 1 the noise texture (unfiltered).
//
// A plain pass is the mean of the two samples at motion parameters a and b. A jittered pass
// stands for the whole range from a to b: eight samples, one in each eighth of the range, each
// moved inside its eighth by the noise texel under the pixel, so that neighbours sample
// different points and the banding of a few fixed taps turns into fine grain.
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kBlurDirectionalUniformCount = 10;
inline constexpr int kBlurDirectionalJitterTaps = 8;

FragmentProgram blurDirectionalProgram();

}  // namespace vd
