// The "mask" key shared by the kinds that carry a layer mask: its JSON with the mask PNG's
// reference, and the PNG as an asset entry.
#pragma once

#include "layers/mask/layer_mask.h"
#include "services/project/layer_codec.h"

#include <optional>

namespace vd::layer_codec {

// True when `reference` names an entry inside `folder` ("assets/", "masks/") by a plain name:
// references come from the file, so one pointing anywhere else is treated as a missing entry.
bool isEntryIn(const std::string& reference, std::string_view folder);
// The entry's bytes when `reference` is inside `folder` and the archive holds it.
std::optional<QByteArray> loadEntryIn(const std::string& reference, std::string_view folder,
                                      const AssetLoader& loadAsset);

// Writes "mask" and the entry "masks/<id>.png" when `mask` is set.
void writeMask(const LayerMask* mask, const std::string& layerId, Json& json, LayerAssets& assets);
// None when "mask" is absent or its PNG is not in the archive; a "mask" that is not a map or
// lacks a string "assetRef" is a LayerTypeError. Only a PNG's header is read, once per read of
// a tree (`context`) however many layers name it: the mask keeps the PNG (LayerMask::encoded).
std::optional<LayerMask> readMask(const Json& json, const AssetLoader& loadAsset, LayerReadContext& context);

}  // namespace vd::layer_codec
