#include "layers/text_wrap/pass/remembered_layers.h"

namespace vd {

RememberedLayers::RememberedLayers(const std::vector<LayerPtr>& layers) : _layers(layers.begin(), layers.end()) {}

bool RememberedLayers::matches(const std::vector<LayerPtr>& layers) const {
    if (layers.size() != _layers.size()) return false;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (_layers[i].lock() != layers[i]) return false;
    return true;
}

}  // namespace vd
