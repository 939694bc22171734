// The hue band profiles analysed from layers, by layer id. Nothing in this program analyses one
// yet, so the store stays empty; the disposer still drops a layer's profile and empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <vector>

namespace vd {

// How much of a layer's pixels falls in each hue band.
struct HueBandProfileEntry {
    std::vector<double> bands{};
};

class HueBandProfileCache : public LayerKeyedRegistry<HueBandProfileEntry> {
  public:
    static HueBandProfileCache& instance();
};

}  // namespace vd
