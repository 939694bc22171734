// The pixel programs the application ships, registered under their asset names. Each is the C++
// stand-in of one fragment shader; the wrappers that set their uniforms live with their callers.
#pragma once

namespace vd {

class FragmentProgramRegistry;

inline constexpr const char* kExtendedBlendProgram = "shaders/extended_blend.frag";
inline constexpr const char* kDissolveProgram = "shaders/dissolve.frag";
inline constexpr const char* kHighPassProgram = "shaders/high_pass.frag";
inline constexpr const char* kUnsharpMaskProgram = "shaders/unsharp_mask.frag";
inline constexpr const char* kStylizeProgram = "shaders/stylize.frag";
inline constexpr const char* kLiquidGlassProgram = "shaders/liquid_glass.frag";
inline constexpr const char* kGlassRefractionProgram = "shaders/glass_refraction.frag";
inline constexpr const char* kTextureLightingProgram = "shaders/texture_lighting.frag";
inline constexpr const char* kGradientRampProgram = "shaders/gradient_ramp.frag";
inline constexpr const char* kSoftProofProgram = "shaders/soft_proof.frag";
inline constexpr const char* kToneBrushProgram = "shaders/tone_brush.frag";
inline constexpr const char* kContourMapProgram = "shaders/contour_map.frag";
inline constexpr const char* kOilPaintProgram = "shaders/oil_paint.frag";
inline constexpr const char* kBevelEmbossProgram = "shaders/bevel_emboss.frag";
inline constexpr const char* kBlurDirectionalProgram = "shaders/blur_directional.frag";
inline constexpr const char* kSmartBlurProgram = "shaders/smart_blur.frag";
inline constexpr const char* kSmartSharpenProgram = "shaders/smart_sharpen.frag";
inline constexpr const char* kDistortProgram = "shaders/distort.frag";
inline constexpr const char* kBlurGalleryLensProgram = "shaders/blur_gallery_lens.frag";
inline constexpr const char* kBlurGallerySpinProgram = "shaders/blur_gallery_spin.frag";
// Their uniform counts (soft proof and tone brush are never drawn: their layouts are ours).
inline constexpr int kSoftProofUniformCount = 2;
inline constexpr int kToneBrushUniformCount = 2;

// Adds every shipped program to registry that it does not hold yet. The gradient ramp program
// evaluates the ramp model and is added by its wrapper's module.
void registerBuiltInFragmentPrograms(FragmentProgramRegistry& registry);

}  // namespace vd
