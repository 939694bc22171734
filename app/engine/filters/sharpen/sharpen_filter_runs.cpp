/*
 * Converts the sharpen filters' stored percentages and radii into the units their implementations
 * take, then binds a run to each id. Unsharp Mask and Smart Sharpen read the user's values, while
 * the three basic filters are one function with fixed settings. Radii are multiplied by the
 * input's scale, so they follow the size of the image being processed.
 */
#include "engine/filters/sharpen/sharpen_filter_runs.h"

#include "engine/filters/blur/blur_shaders.h"
#include "engine/filters/sharpen/basic_sharpen.h"
#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/programs/unsharp_mask_shader.h"
#include "engine/filters/sharpen/smart_sharpen.h"

#include <stdexcept>

namespace vd {

namespace {

// The prefix picks the group of values, so "shadow" reads shadow_fade, shadow_radius and
// shadow_tonal_width. A fade of 50 becomes 0.5.
SharpenTone toneOf(const FilterValues& values, const std::string& prefix, double scale) {
    return {values.number(prefix + "_fade") / 100, values.number(prefix + "_radius") * scale,
            values.number(prefix + "_tonal_width") / 100};
}

SmartSharpenRemove removeOf(const std::string& text) {
    if (text == "gaussian") return SmartSharpenRemove::gaussian;
    if (text == "lens") return SmartSharpenRemove::lens;
    if (text == "motion") return SmartSharpenRemove::motion;
    throw std::invalid_argument("unknown option \"" + text + "\"");
}

// Input and values are taken by value because this coroutine still reads them after its first
// suspension.
Task<QImage> runUnsharpMask(FilterInput input, FilterValues values, const FilterRunContext& context) {
    co_await requireProgram(UnsharpMaskShader::instance());
    co_return co_await FilterEngine::unsharpMask(input.image, values.number("amount") / 100,
                                                 values.number("radius") * input.scale, values.number("threshold"),
                                                 context);
}

// This is a plain function, not a coroutine, so an unknown "remove" text throws straight to the
// caller before any task exists. The highlight tone goes before the shadow tone; both have the
// same type, so the compiler would not notice a swap.
Task<QImage> runSmartSharpen(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const double scale = input.scale;
    return smartSharpen(input.image, toneOf(values, "highlight", scale), removeOf(values.choice("remove")), context,
                        toneOf(values, "shadow", scale), values.number("amount") / 100, values.number("angle"),
                        values.number("radius") * scale, values.number("reduce_noise") / 100);
}

FilterRun basicRun(double amount, double kneeLow, double kneeHigh) {
    return [=](const FilterInput& input, const FilterValues&, const FilterRunContext& context) {
        return basicSharpen(input.image, context, amount, kneeLow, kneeHigh);
    };
}

}  // namespace

void bindSharpenFilterRuns() {
    FilterRunBindings::bind("sharpen",
                            [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
                                return runUnsharpMask(input, values, context);
                            });
    FilterRunBindings::bind("smart_sharpen", runSmartSharpen);
    FilterRunBindings::bind("sharpen_basic", basicRun(1, 0, 0));
    FilterRunBindings::bind("sharpen_more", basicRun(3, 0, 0));
    // Detail starts to count at 8 levels and the soft knee ends at 24, which basicSharpen turns
    // into a threshold of 8 / 255 and a knee of 16 / 255. The two filters above pass zeros and so
    // have neither.
    FilterRunBindings::bind("sharpen_edges", basicRun(1.5, 8, 24));
}

}  // namespace vd
