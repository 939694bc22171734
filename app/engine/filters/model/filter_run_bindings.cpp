/*
 * Holds a process-wide map from filter id to run function behind one mutex. A run made by forward
 * looks its id up at each call, so a later bind or unbind counts from the next call on.
 */
#include "engine/filters/model/filter_run_bindings.h"

#include <map>
#include <mutex>
#include <stdexcept>

namespace vd {

namespace {

struct Bindings {
    std::mutex mutex;
    std::map<std::string, FilterRun, std::less<>> runs;
};

Bindings& bindings() {
    static Bindings instance;
    return instance;
}

}  // namespace

void FilterRunBindings::bind(std::string id, FilterRun run) {
    Bindings& all = bindings();
    std::lock_guard lock(all.mutex);
    all.runs[std::move(id)] = std::move(run);
}

void FilterRunBindings::unbind(std::string_view id) {
    Bindings& all = bindings();
    std::lock_guard lock(all.mutex);
    if (const auto found = all.runs.find(id); found != all.runs.end()) all.runs.erase(found);
}

FilterRun FilterRunBindings::find(std::string_view id) {
    Bindings& all = bindings();
    std::lock_guard lock(all.mutex);
    const auto found = all.runs.find(id);
    // The function is copied out under the lock, so the run itself is called with the mutex
    // already released.
    return found == all.runs.end() ? FilterRun() : found->second;
}

FilterRun FilterRunBindings::forward(std::string id) {
    return [id = std::move(id)](const FilterInput& input, const FilterValues& values,
                                const FilterRunContext& context) -> Task<QImage> {
        const FilterRun run = find(id);
        // Thrown by the call itself, before there is a task to await, since this lambda is not a
        // coroutine.
        if (!run) throw std::logic_error("no algorithm is bound to the filter \"" + id + "\"");
        return run(input, values, context);
    };
}

}  // namespace vd
