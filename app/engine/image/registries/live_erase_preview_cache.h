// The eraser strokes shown over layers before they are committed. No tool of this program erases
// yet, so the store stays empty; painting still reads it and the disposer releases it.
#pragma once

#include "engine/image/registries/layer_edit_list_cache.h"

#include <QPainterPath>

namespace vd {

struct LiveEraseStroke {
    QPainterPath path{};
};

class LiveErasePreviewCache : public LayerEditListCache<LiveEraseStroke> {
  public:
    static LiveErasePreviewCache& instance();
};

}  // namespace vd
