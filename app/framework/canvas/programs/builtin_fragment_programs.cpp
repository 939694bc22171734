/*
 * Fills a program registry from a fixed list of pairs, an asset name and a function that builds
 * the program for it. Each pair is looked up by name first, and the program is built and added
 * only when the lookup fails. The registry is the only state touched, and it belongs to the
 * caller. A program written elsewhere becomes available through this list once it has a line here.
 */
#include "framework/canvas/programs/builtin_fragment_programs.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/bevel_emboss_program.h"
#include "framework/canvas/programs/blur_directional_program.h"
#include "framework/canvas/programs/blur_gallery_lens_program.h"
#include "framework/canvas/programs/blur_gallery_spin_program.h"
#include "framework/canvas/programs/contour_map_program.h"
#include "framework/canvas/programs/copy_program.h"
#include "framework/canvas/programs/dissolve_program.h"
#include "framework/canvas/programs/distort_program.h"
#include "framework/canvas/programs/extended_blend_program.h"
#include "framework/canvas/programs/glass_refraction_program.h"
#include "framework/canvas/programs/high_pass_program.h"
#include "framework/canvas/programs/liquid_glass_program.h"
#include "framework/canvas/programs/smart_blur_program.h"
#include "framework/canvas/programs/smart_sharpen_program.h"
#include "framework/canvas/programs/oil_paint_program.h"
#include "framework/canvas/programs/stylize_program.h"
#include "framework/canvas/programs/texture_lighting_program.h"
#include "framework/canvas/programs/unsharp_mask_program.h"

namespace vd {

void registerBuiltInFragmentPrograms(FragmentProgramRegistry& registry) {
    // Loaded wrappers hold the registered programs: a name already present keeps its program.
    const auto addMissing = [&registry](const char* name, const auto& make) {
        // make runs only after the lookup fails, so a repeated registration does not build
        // programs just to discard them. The lookup uses name, while the added program carries its
        // own assetName; the two must be the same constant, or the check would guard a different
        // name from the one being added.
        if (!registry.find(name)) registry.add(make());
    };
    addMissing(kExtendedBlendProgram, extendedBlendProgram);
    addMissing(kDissolveProgram, dissolveProgram);
    addMissing(kHighPassProgram, highPassProgram);
    addMissing(kUnsharpMaskProgram, unsharpMaskProgram);
    addMissing(kStylizeProgram, stylizeProgram);
    addMissing(kLiquidGlassProgram, liquidGlassProgram);
    addMissing(kGlassRefractionProgram, glassRefractionProgram);
    addMissing(kTextureLightingProgram, textureLightingProgram);
    addMissing(kOilPaintProgram, oilPaintProgram);
    // copyProgram takes arguments while addMissing calls make with none, so these two are wrapped
    // in lambdas that also bind the name and uniform count.
    addMissing(kSoftProofProgram, [] { return copyProgram(kSoftProofProgram, kSoftProofUniformCount); });
    addMissing(kToneBrushProgram, [] { return copyProgram(kToneBrushProgram, kToneBrushUniformCount); });
    addMissing(kContourMapProgram, contourMapProgram);
    addMissing(kBevelEmbossProgram, bevelEmbossProgram);
    addMissing(kBlurDirectionalProgram, blurDirectionalProgram);
    addMissing(kSmartBlurProgram, smartBlurProgram);
    addMissing(kSmartSharpenProgram, smartSharpenProgram);
    addMissing(kDistortProgram, distortProgram);
    addMissing(kBlurGalleryLensProgram, blurGalleryLensProgram);
    addMissing(kBlurGallerySpinProgram, blurGallerySpinProgram);
}

}  // namespace vd
