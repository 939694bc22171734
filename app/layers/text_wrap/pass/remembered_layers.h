// Which layer list a remembered answer belongs to, without keeping its layers: a closed page's
// pictures and models go with it instead of staying for as long as the memory of its answer.
#pragma once

#include "layers/base/editor_layer.h"

#include <memory>
#include <vector>

namespace vd {

class RememberedLayers {
  public:
    explicit RememberedLayers(const std::vector<LayerPtr>& layers);
    // True when `layers` are the very layers remembered, every one still alive: a layer that has
    // gone cannot match, so a new layer at its old address is never taken for it.
    bool matches(const std::vector<LayerPtr>& layers) const;

  private:
    std::vector<std::weak_ptr<const EditorLayer>> _layers;
};

}  // namespace vd
