// The local relight sessions open on layers, by layer id. No tool of this program opens one yet,
// so the store stays empty; the disposer still drops a layer's session and empties it.
#pragma once

#include "core/utils/layer_keyed_registry.h"

#include <QImage>

namespace vd {

// The working state of a local relight session on a layer; its working pictures go with it.
struct RelightSessionEntry {
    QImage working{};
};

class RelightSessionCache : public LayerKeyedRegistry<RelightSessionEntry> {
  public:
    static RelightSessionCache& instance();
};

}  // namespace vd
