// The extended blend program: the layer (sampler 1) blended over the backdrop (sampler 0) in one
// of the modes the canvas lacks, limited by blend-if ranges and by the colour channels it writes.
//
// Uniforms: 0, 1 width and height; 2 the mode code (-1: normal); 3 the blend-if channel (gray,
// red, green, blue = 0..3; -1: off); 4..7 the layer's range and 8..11 the backdrop's, each as
// low start, low end, high start, high end in 0..1; 12..14 the red, green and blue switches.
#pragma once

#include <array>

namespace vd {

struct FragmentProgram;

inline constexpr int kExtendedBlendUniformCount = 15;

FragmentProgram extendedBlendProgram();

namespace extended_blend {

// The mode codes the program understands, in the order of the extended blend modes.
enum Code : int {
    linearBurn = 0,
    linearDodge,
    linearLight,
    vividLight,
    pinLight,
    hardMix,
    subtract,
    divide,
    darkerColor,
    lighterColor,
};

// One pixel: backdrop and layer premultiplied RGBA in 0..1; answers premultiplied RGBA.
std::array<float, 4> blendPixel(const float* uniforms, const std::array<float, 4>& backdrop,
                                const std::array<float, 4>& layer);

}  // namespace extended_blend
}  // namespace vd
