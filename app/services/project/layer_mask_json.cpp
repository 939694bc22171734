#include "services/project/layer_mask_json.h"

#include "framework/logging/log.h"
#include "core/json/layer_json_fields.h"
#include "layers/mask/mask_codec.h"

#include <nlohmann/json.hpp>

namespace vd::layer_codec {

using namespace layer_json;

bool isEntryIn(const std::string& reference, std::string_view folder) {
    return reference.size() > folder.size() && std::string_view(reference).substr(0, folder.size()) == folder &&
           isPlainEntryName(reference);
}

std::optional<QByteArray> loadEntryIn(const std::string& reference, std::string_view folder,
                                      const AssetLoader& loadAsset) {
    if (!isEntryIn(reference, folder)) return std::nullopt;
    return loadAsset(reference);
}

void writeMask(const LayerMask* mask, const std::string& layerId, Json& json, LayerAssets& assets) {
    if (mask == nullptr) return;
    const std::string reference = LayerMask::assetRefForLayer(layerId);
    json["mask"] = mask->toJson(reference);
    assets[reference] = mask->storedPng().isEmpty() ? MaskCodec::encodePng(*mask) : mask->storedPng();
}

std::optional<LayerMask> readMask(const Json& json, const AssetLoader& loadAsset, LayerReadContext& context) {
    const Json* map = member(json, "mask");
    if (map == nullptr) return std::nullopt;
    if (!map->is_object()) typeError("layer", "mask", "a map");
    const std::optional<std::string> reference = readOptionalString(*map, "assetRef");
    if (!reference) typeError("mask", "assetRef", "a string");
    auto read = context.maskEntries.find(*reference);
    if (read == context.maskEntries.end()) {
        const std::optional<QByteArray> bytes = loadEntryIn(*reference, "masks/", loadAsset);
        if (!bytes) return std::nullopt;
        read = context.maskEntries.emplace(*reference, std::pair(MaskCodec::pngSize(*bytes), *bytes)).first;
    }
    const auto& [size, png] = read->second;
    try {
        return LayerMask::fromJsonEncoded(*map, png, size);
    } catch (const MaskFormatError& error) {
        // A plane that does not fill its stated size is never read past; the layer opens without it.
        logWarning("project", "dropped the mask " + *reference + " - " + error.what());
        return std::nullopt;
    }
}

}  // namespace vd::layer_codec
