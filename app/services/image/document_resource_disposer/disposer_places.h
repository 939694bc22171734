// The places the disposer passes, as tables of calls in their fixed order. A place without a
// function is one whose cache this program does not have yet: it is passed over.
#pragma once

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

// Reports the place to the test trace, if one is set.
void passPlace(std::string_view call, bool skipped);

inline void runPlace(const ClearPlace& place) {
    passPlace(place.call, place.run == nullptr);
    if (place.run) place.run();
}

inline void runPlace(const LayerPlace& place, const EditorLayer& layer) {
    passPlace(place.call, place.run == nullptr);
    if (place.run) place.run(layer);
}

}  // namespace vd
