// The background samples taken from layers for the background eraser, and the samplings still
// running. No tool of this program samples yet, so both stay empty; the disposer drops a layer's
// sample and empties both. UI thread only.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <cstdint>
#include <vector>

namespace vd {

struct BackgroundEraseSampleEntry {
    std::vector<uint32_t> colors{};
};

// A sampling in flight, told by its generation.
struct BackgroundEraseSampling {
    uint64_t generation = 0;
};

class BackgroundEraseSampleCache {
  public:
    static BackgroundEraseSampleCache& instance();

    LayerKeyedRegistry<BackgroundEraseSampleEntry>& samples() { return _samples; }
    LayerKeyedRegistry<BackgroundEraseSampling>& sampling() { return _sampling; }

    // Drops the layer's sample; a sampling in flight keeps running and is dropped by its owner.
    void remove(const std::string& layerId);
    void clear();

  private:
    LayerKeyedRegistry<BackgroundEraseSampleEntry> _samples;
    LayerKeyedRegistry<BackgroundEraseSampling> _sampling;
};

}  // namespace vd
