/*
 * Connects three filter ids to FilterEngine operations, turning stored settings into engine
 * arguments. Percentages become fractions, and lengths are multiplied by the input's scale.
 * bindLegacyFilterRuns must run before these ids can be found in FilterRunBindings.
 */
#include "engine/filters/legacy/legacy_filter_runs.h"

#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/programs/stylize_shader.h"

namespace vd {

namespace {

// Takes its arguments by value: the coroutine suspends while the shader gets ready, and references
// from the caller could be gone when it resumes.
Task<QImage> runStylize(FilterInput input, FilterValues values) {
    StylizeShader& shader = StylizeShader::instance();
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<bool()> isReady = [&shader] { return shader.isReady(); };
    std::function<void()> preload = [&shader] { shader.preload(); };
    co_await ensureShaderReady(std::move(isReady), std::move(preload));
    const bool emboss = values.choice("type") == "emboss";
    // The two types keep their percentage under different names; 50 becomes 0.5 for either.
    const double fraction = values.number(emboss ? "amount" : "strength") / 100.0;
    co_return co_await FilterEngine::stylize(input.image, emboss ? 1 : 0, fraction);
}

Task<QImage> runDistort(const FilterInput& input, const FilterValues& values, const FilterRunContext&) {
    if (values.choice("type") == "pinch") return FilterEngine::pinch(input.image, values.number("amount") / 100.0);
    return FilterEngine::wave(input.image, values.number("amplitude") * input.scale,
                              values.number("wavelength") * input.scale);
}

Task<QImage> runPixelate(const FilterInput& input, const FilterValues& values, const FilterRunContext&) {
    return FilterEngine::pixelate(input.image, values.number("cell") * input.scale);
}

}  // namespace

void bindLegacyFilterRuns() {
    FilterRunBindings::bind("stylize", [](const FilterInput& input, const FilterValues& values, const FilterRunContext&) {
        return runStylize(input, values);
    });
    FilterRunBindings::bind("distort", runDistort);
    FilterRunBindings::bind("pixelate", runPixelate);
}

}  // namespace vd
