// The local restore sessions open on layers, by layer id. No tool of this program opens one yet,
// so the store stays empty; the disposer still drops a layer's session and empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <QImage>

namespace vd {

// The working state of a local restore session on a layer.
struct RestoreSessionEntry {
    QImage working{};
};

class RestoreSessionCache : public LayerKeyedRegistry<RestoreSessionEntry> {
  public:
    static RestoreSessionCache& instance();
};

}  // namespace vd
