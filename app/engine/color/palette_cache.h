// The colour palettes analysed from layers, by layer id. Nothing in this program analyses one yet,
// so the store stays empty; the disposer still drops a layer's palette and empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <cstdint>
#include <vector>

namespace vd {

// The colours picked out of a layer's pixels.
struct PaletteEntry {
    std::vector<uint32_t> colors{};
};

class PaletteCache : public LayerKeyedRegistry<PaletteEntry> {
  public:
    static PaletteCache& instance();
};

}  // namespace vd
