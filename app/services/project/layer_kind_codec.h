// One layer kind's part of the codec: its stored "type" names and its own keys. The codec
// tries the kinds in a fixed order on read and finds the writer by the layer's kind name.
#pragma once

#include "services/project/layer_codec.h"

#include <span>
#include <string_view>

namespace vd {

struct LayerKindCodec {
    // Written, then the older names also read.
    std::string_view type;
    std::string_view olderType;
    // The kind's own keys of a layer whose shared fields are `common`.
    LayerPtr (*read)(const Json& json, LayerCommon common, const AssetLoader& loadAsset, LayerReadContext& context);
    // Appends the kind's own keys, "type" first, and its asset entries.
    void (*write)(const EditorLayer& layer, Json& json, LayerAssets& assets);
};

// In the order the reader tries them.
std::span<const LayerKindCodec> layerKindCodecs();

}  // namespace vd
