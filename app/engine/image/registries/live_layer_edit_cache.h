// The mask edits painted on layers and not yet committed. No tool of this program paints one yet,
// so the store stays empty; painting still reads it and the disposer releases it.
#pragma once

#include "engine/image/registries/layer_edit_list_cache.h"

#include <QPainterPath>

namespace vd {

struct MaskEditEntry {
    QPainterPath area{};
    bool reveal = true;
};

class LiveLayerEditCache : public LayerEditListCache<MaskEditEntry> {
  public:
    static LiveLayerEditCache& instance();
};

}  // namespace vd
