// The places the disposer passes, as tables of calls in their fixed order. A place without a
// function is one whose cache this program does not have yet: it is passed over.
#pragma once

#include <atomic>
#include <string_view>

namespace vd {

class EditorLayer;

struct ClearPlace {
    std::string_view call;
    void (*run)();
};

struct LayerPlace {
    std::string_view call;
    void (*run)(const EditorLayer& layer);
};

// Whether a test trace is set; read inline, so that a disposal without one pays no call a place.
inline std::atomic<bool> disposerTraceSet{false};

// Reports the place to the test trace, if one is set.
void passPlace(std::string_view call, bool skipped);

inline void runPlace(const ClearPlace& place) {
    if (disposerTraceSet.load(std::memory_order_relaxed)) passPlace(place.call, place.run == nullptr);
    if (place.run) place.run();
}

inline void runPlace(const LayerPlace& place, const EditorLayer& layer) {
    if (disposerTraceSet.load(std::memory_order_relaxed)) passPlace(place.call, place.run == nullptr);
    if (place.run) place.run(layer);
}

}  // namespace vd
