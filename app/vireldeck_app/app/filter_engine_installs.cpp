#include "vireldeck_app/app/filter_engine_installs.h"

#include "engine/filters/families/filter_families.h"
#include "engine/filters/programs/glass_shaders.h"
#include "engine/filters/programs/gradient_ramp_shader.h"
#include "engine/filters/programs/unsharp_mask_shader.h"
#include "engine/filters/programs/unused_program_shaders.h"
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
    bindFilterFamilies();
    preloadPrograms();
    installFilterMapStore();
    setSmartFilterValuesChecker(checkStoredFilterValues);
}

}  // namespace vd
