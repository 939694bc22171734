// The JSON form of the picture kinds ("image"): a still picture with its crop, corners,
// adjustments, mask and liquify, or, with an "animated" map, an animation and its poster.
#pragma once

#include "services/project/layer_kind_codec.h"

#include <QByteArray>

#include <optional>
#include <string_view>
#include <utility>

namespace vd {

LayerPtr imageLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                            LayerReadContext& context);
void imageLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets);

// (width, height) from a PNG's header; none for anything that is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngPixelSize(const QByteArray& bytes);
// "gif" for bytes that start with GIF, else "webp".
std::string_view animatedFileExtension(const QByteArray& bytes);

}  // namespace vd
