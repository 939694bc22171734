// The Blur Gallery's spin program: inside the pin's ellipse each pixel is the mean of samples
// along its arc about the centre, sweeping the pin's angle (centred on the pixel); across the
// outer feather share of the ellipse the sweep fades to nothing. One sample per pixel of arc,
// at most 96.
//
// Uniforms: 0, 1 size; 2 band top; 3, 4 centre; 5, 6 axis; 7 radiusU; 8 radiusV; 9 feather;
// 10 angle in radians. Sampler 0: the image (bilinear).
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kBlurGallerySpinUniformCount = 11;

FragmentProgram blurGallerySpinProgram();

}  // namespace vd
