// The local depth sessions open on layers, by layer id. No tool of this program opens one yet,
// so the store stays empty; the disposer still drops a layer's session and empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <QImage>

namespace vd {

// The working state of a local depth session on a layer.
struct DepthSessionEntry {
    QImage working{};
};

class DepthSessionCache : public LayerKeyedRegistry<DepthSessionEntry> {
  public:
    static DepthSessionCache& instance();
};

}  // namespace vd
