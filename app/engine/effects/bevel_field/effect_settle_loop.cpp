/*
 * Renders, waits for the inputs that render missed, and renders again until a pass misses nothing,
 * the wait reports failure or the passes run out. Each pass has its own watch on the shared field
 * cache: opened before the render, closed after the posted requests have landed, then waited on.
 */
#include "engine/effects/bevel_field/effect_settle_loop.h"

#include "engine/effects/bevel_field/bevel_field_cache.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/timeout.h"
#include "framework/logging/log.h"

#include <exception>

namespace vd {
namespace {

// What the watch still misses: fields not landed and waits not finished.
std::string missingInputs(const BevelWatch& watch) {
    const BevelFieldCache& cache = BevelFieldCache::instance();
    std::string out;
    for (const auto& [key, signature] : watch.noted)
        if (!cache.isFresh(key, signature)) out += (out.empty() ? "" : ", ") + key;
    for (const BevelWatch::Wait& wait : watch.waits)
        if (!wait.done->isOpen()) out += (out.empty() ? "" : ", ") + wait.what;
    return out;
}

// Takes references into the caller's coroutine frame, so it must be awaited while that frame still
// holds both functions.
Task<QImage> onePass(const EffectRender& render, const StrokeSettledPass& strokePass) {
    if (strokePass) co_return co_await strokePass(render);
    co_return co_await render();
}

}  // namespace

Task<QImage> settleEffectInputs(EffectRender render, StrokeSettledPass strokePass, std::chrono::milliseconds timeout) {
    BevelFieldCache& cache = BevelFieldCache::instance();
    for (int pass = 1;; ++pass) {
        const std::shared_ptr<BevelWatch> watch = cache.openWatch();
        QImage result;
        std::exception_ptr failure;
        try {
            result = co_await onePass(render, strokePass);
        } catch (...) {
            // The exception is held back so that the watch is closed on this path too before it
            // goes on to the caller.
            failure = std::current_exception();
        }
        // The fields its playback found missing are asked for now, so the wait below includes them.
        cache.landPosted();
        cache.closeWatch(watch);
        if (failure) std::rethrow_exception(failure);
        // The sixth pass returns its image even with inputs still missing. Waits therefore follow
        // at most five passes, 50 s in total with the default time-out.
        if (watch->isEmpty() || pass >= kMaxSettlePasses) co_return result;
        const std::optional<bool> settled = co_await withTimeout(cache.whenWatchSettled(watch), timeout);
        // An empty result means the time ran out: the next pass renders with whatever has landed
        // by then.
        if (!settled) {
            logWarning("EffectSettle", "inputs still missing after " + std::to_string(timeout.count()) +
                                           " ms: " + missingInputs(*watch));
            continue;
        }
        if (!*settled) co_return result;
    }
}

}  // namespace vd
