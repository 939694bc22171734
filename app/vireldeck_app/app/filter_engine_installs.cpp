#include "vireldeck_app/app/filter_engine_installs.h"

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/filters/programs/gradient_ramp_shader.h"
#include "engine/filters/programs/unsharp_mask_shader.h"
#include "engine/filters/programs/unused_program_shaders.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "engine/filters/wire/stored_filter_values.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "services/project/filter_map_store_install.h"
#include "services/project/smart_filter_maps.h"

namespace vd {

namespace {

// The programs wanted soon after start-up; the high pass, stylize and lit texture programs load
// when first asked for.
void preloadPrograms() {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
    UnsharpMaskShader::instance().ensureReady();
    ToneBrushShader::instance().ensureReady();
    GlassRefractionShader::instance().ensureReady();
    LiquidGlassShader::instance().ensureReady();
    GradientRampShader::instance().ensureReady();
    try {
        SoftProofShader::instance().preload();
    } catch (const FragmentProgramLoadError&) {
        // Nothing draws with it; the failure stays recorded on the wrapper.
    }
}

}  // namespace

void installFilterEngine() {
    bindBlurFilterRuns();
    bindDistortFilterRuns();
    bindBlurGalleryRun();
    bindLegacyFilterRuns();
    bindNoiseFilterRuns();
    bindOtherFilterRuns();
    bindPixelateFilterRuns();
    bindRenderFilterRuns();
    bindSharpenFilterRuns();
    bindStylizeFilterRuns();
    preloadPrograms();
    installFilterMapStore();
    setSmartFilterValuesChecker(checkStoredFilterValues);
}

}  // namespace vd
