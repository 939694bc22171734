// The selective-colour profiles analysed from layers, by layer id. Nothing in this program
// analyses one yet, so the store stays empty; the disposer still drops a layer's profile and
// empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <vector>

namespace vd {

// How much of a layer's pixels falls in each selective-colour range.
struct SelectiveColorProfileEntry {
    std::vector<double> ranges{};
};

class SelectiveColorProfileCache : public LayerKeyedRegistry<SelectiveColorProfileEntry> {
  public:
    static SelectiveColorProfileCache& instance();
};

}  // namespace vd
