// The Blur Gallery's lens program: one iris or tilt-shift pin, drawn band by band.
//
// The blur radius at a pixel follows the pin: for tilt-shift the distance from the band's centre
// line ramps from focus to focus + transition; for an iris the superellipse distance ramps from
// the feather to the rim. The picture at that radius is read from a pyramid of seven images,
// each about twice as blurred as the one before (level k about 2^k pixels, level 0 the input):
// the program blends the two levels around log2(radius). Over that, taps / 4 samples on a
// golden-angle spiral of half the radius, turned per pixel by the noise texture, round the
// pyramid's square cells into a disc. Distortion stretches the spiral across the tilt-shift
// band (on the far side only unless symmetric), so highlights smear into streaks.
//
// Uniforms: 0, 1 size; 2 band top; 3, 4 noise origin; 5 tilt; 6, 7 centre; 8, 9 axis;
// 10 radiusU; 11 radiusV; 12 exponent; 13 feather; 14 maxBlur; 15 distortion; 16 symmetric;
// 17 taps. Samplers: 0..6 the levels (bilinear), 7 the noise texture (unfiltered).
#pragma once

namespace vd {

struct FragmentProgram;

inline constexpr int kBlurGalleryLensUniformCount = 18;
inline constexpr int kBlurGalleryLevels = 7;

FragmentProgram blurGalleryLensProgram();

}  // namespace vd
