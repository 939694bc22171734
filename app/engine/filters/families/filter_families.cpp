/*
 * Gives start-up one call that runs ten bind functions in turn, among them the Blur Gallery's,
 * which registers its run under "blur_gallery". A further family needs its own bind call here to
 * be bound along with them.
 */
#include "engine/filters/families/filter_families.h"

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

namespace vd {

void bindFilterFamilies() {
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

}  // namespace vd
