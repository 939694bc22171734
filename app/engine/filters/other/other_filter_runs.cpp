/*
 * Turns stored filter values into arguments for the filter functions and registers one run for
 * each filter id. A run reads its values by key, multiplies lengths by the input's scale, rounds
 * where the filter wants whole numbers and returns the filter's task. Offset needs the most
 * preparation: its frame is worked out first, because the shifts are limited by that frame's size.
 * High Pass is the one coroutine here, since it waits for its shader before the filter starts.
 */
#include "engine/filters/other/other_filter_runs.h"

#include "engine/filters/engine/filter_engine.h"
#include "engine/filters/engine/filter_engine_support.h"
#include "engine/filters/model/filter_input.h"
#include "engine/filters/model/filter_run_bindings.h"
#include "engine/filters/model/filter_run_context.h"
#include "engine/filters/model/filter_values.h"
#include "engine/filters/other/custom_kernel.h"
#include "engine/filters/other/hsb_hsl.h"
#include "engine/filters/other/min_max.h"
#include "engine/filters/other/offset.h"
#include "engine/filters/programs/high_pass_shader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {

namespace {

// The names have to stay in the order of the HsbHslMode enumerators, because position alone ties a
// name to its mode.
HsbHslMode modeOf(const std::string& text) {
    return byPosition<HsbHslMode>(text, {"rgb", "hsb", "hsl"});
}

Task<QImage> runCustom(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    const std::vector<int>& stored = values.kernel("kernel");
    // Checked before the copy, which has no limit of its own: a longer list would write past the
    // kernel's end.
    if (stored.size() != 25) throw std::invalid_argument("the kernel needs 25 whole numbers");
    CustomKernel kernel{};
    std::copy(stored.begin(), stored.end(), kernel.begin());
    return customKernel(input.image, kernel, int(std::lround(values.number("offset"))), context,
                        int(std::lround(values.number("scale"))));
}

// input and values are taken by value so that the coroutine holds its own copies while it is
// suspended; references to the caller's objects could dangle by the time the radius is read.
// context stays a reference and has to outlive the task.
Task<QImage> runHighPass(FilterInput input, FilterValues values, const FilterRunContext& context) {
    HighPassShader& shader = HighPassShader::instance();
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<bool()> isReady = [&shader] { return shader.isReady(); };
    std::function<void()> preload = [&shader] { shader.preload(); };
    co_await ensureShaderReady(std::move(isReady), std::move(preload));
    co_return co_await FilterEngine::highPass(input.image, values.number("radius") * input.scale, context);
}

Task<QImage> runHsbHsl(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    return hsbHsl(input.image, modeOf(values.choice("input")), modeOf(values.choice("row_order")), context);
}

// One body serves both filters; op is captured by value because the returned run outlives this
// call.
FilterRun minMaxRun(MinMaxOp op) {
    return [op](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
        return minMax(input.image, op, values.choice("preserve") == "roundness", context,
                      values.number("radius") * input.scale);
    };
}

// The layer content's rectangle in whole image pixels, clamped to the image.
PixelFrame contentFrame(const FilterInput& input) {
    // Each edge is rounded on its own, not the size: edges at 10.4 and 20.6 become 10 and 21, a
    // span of 11. Content wholly beside the image has both edges clamped to the same side, which
    // gives an empty frame and so no change.
    const QRectF frame = input.imageFrame();
    const int width = input.image.width(), height = input.image.height();
    return {std::clamp(int(std::lround(frame.left())), 0, width), std::clamp(int(std::lround(frame.top())), 0, height),
            std::clamp(int(std::lround(frame.right())), 0, width),
            std::clamp(int(std::lround(frame.bottom())), 0, height)};
}

// A shift of whole pixels across a span: wrapping keeps it modulo the span, the other fills
// cap it just past the span, where a larger one changes nothing; either way it fits an int.
int wholeShift(double pixels, int span, OffsetUndefined fill) {
    // Converting a NaN or infinity to int is undefined, and a span of 0 would make the remainder
    // below NaN.
    if (!std::isfinite(pixels) || span <= 0) return 0;
    const double shift = std::round(pixels);
    // The sign survives: -130 across a span of 100 becomes -30, which sourceIndex wraps correctly.
    if (fill == OffsetUndefined::wrapAround) return int(std::fmod(shift, double(span)));
    // Across a span of 100, a shift of 5000 becomes 101, which already puts every source outside
    // the frame.
    return int(std::clamp(shift, -double(span) - 1, double(span) + 1));
}

Task<QImage> runOffset(const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
    // The list follows the declaration order of OffsetUndefined; a new fill has to be added at the
    // same place in both.
    const auto fill =
        byPosition<OffsetUndefined>(values.choice("undefined"), {"transparent", "repeat_edge", "wrap_around"});
    const PixelFrame frame = contentFrame(input);
    // Scaling comes before rounding: a stored 3 at scale 0.5 is 1.5 and moves by 2 pixels.
    const int dx = wholeShift(values.number("horizontal") * input.scale, frame.right - frame.left, fill);
    const int dy = wholeShift(values.number("vertical") * input.scale, frame.bottom - frame.top, fill);
    return offsetImage(input.image, dx, dy, frame, context, fill);
}

}  // namespace

void bindOtherFilterRuns() {
    FilterRunBindings::bind("custom", runCustom);
    FilterRunBindings::bind("high_pass",
                            [](const FilterInput& input, const FilterValues& values, const FilterRunContext& context) {
                                return runHighPass(input, values, context);
                            });
    FilterRunBindings::bind("hsb_hsl", runHsbHsl);
    FilterRunBindings::bind("maximum", minMaxRun(MinMaxOp::max));
    FilterRunBindings::bind("minimum", minMaxRun(MinMaxOp::min));
    FilterRunBindings::bind("offset", runOffset);
}

}  // namespace vd
