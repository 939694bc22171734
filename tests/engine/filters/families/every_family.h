// Every filter family's runs bound, with the built-in programs they draw through, as the program
// installs them: for the suites that plan or draw filters of all families.
#pragma once

#include "engine/filters/blur/blur_filter_runs.h"
#include "engine/filters/distort/distort_filter_runs.h"
#include "engine/filters/gallery/blur_gallery.h"
#include "engine/filters/legacy/legacy_filter_runs.h"
#include "engine/filters/noise/noise_filter_runs.h"
#include "engine/filters/other/other_filter_runs.h"
#include "engine/filters/pixelate/pixelate_filter_runs.h"
#include "engine/filters/render/render_filter_runs.h"
#include "engine/filters/sharpen/sharpen_filter_runs.h"
#include "engine/filters/stylize/stylize_filter_runs.h"
#include "framework/canvas/fragment_program.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"

namespace vd::test {

inline void bindEveryFamily() {
    registerBuiltInFragmentPrograms(FragmentProgramRegistry::shared());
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
}

}  // namespace vd::test
