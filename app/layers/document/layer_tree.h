// Walking and rebuilding layer trees. Only groups (kinds that are a LayerContainer) nest,
// except where said otherwise.
#pragma once

#include "layers/base/editor_layer.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

// The first layer with that id in depth-first pre-order (a group before its children).
LayerPtr findLayer(const std::vector<LayerPtr>& layers, const std::string& id);
// Indices from the top list down to the layer; none when absent.
std::optional<std::vector<int>> findLayerPath(const std::vector<LayerPtr>& layers, const std::string& id);
// A new list with the layer at `path` replaced, every group on the way copied. Throws
// std::logic_error "replaceAtPath: non-group at index N" for a path through a non-group and
// std::out_of_range for an index outside a list.
std::vector<LayerPtr> replaceAtPath(const std::vector<LayerPtr>& layers, const std::vector<int>& path, LayerPtr layer);

struct LayerWalkRecord {
    std::vector<LayerPtr> ancestors;  // outermost first
    LayerPtr layer;
};

// Every layer in pre-order with the groups that contain it; `ancestors` come first in every record.
std::vector<LayerWalkRecord> walkLayers(const std::vector<LayerPtr>& layers,
                                        const std::vector<LayerPtr>& ancestors = {});
// As walkLayers, also into the content of smart objects (which are not ancestors of it).
std::vector<LayerWalkRecord> walkLayersDeep(const std::vector<LayerPtr>& layers,
                                            const std::vector<LayerPtr>& ancestors = {});

// Without preview layers at any depth; the input list itself when nothing was left out, and
// every group kept as it was when nothing inside it was.
std::vector<LayerPtr> withoutPreviewLayers(const std::vector<LayerPtr>& layers);

}  // namespace vd
