#include "services/project/vector_icon_layer_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/vector_icon/vector_icon_layer.h"

#include <nlohmann/json.hpp>

namespace vd {

LayerPtr vectorIconLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    const std::optional<std::string> svgPath = layer_json::readOptionalString(json, "svgPath");
    if (!svgPath) layer_json::typeError("vector_icon", "svgPath", "a string");
    VectorIconLayer::Deformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                               layer_codec::readDistortQuad(json)};
    const QSizeF viewBox(layer_json::readDouble(json, "viewBoxW", 256), layer_json::readDouble(json, "viewBoxH", 256));
    return std::make_shared<VectorIconLayer>(
        std::move(common), *svgPath, viewBox, layer_codec::readOptionalFill(json, "fillStyle"),
        layer_codec::readOptionalFill(json, "strokeStyle"), layer_json::readDouble(json, "strokeWidth", 0),
        layer_json::readOptionalString(json, "catalogId"), std::move(deformations));
}

void vectorIconLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const auto& icon = static_cast<const VectorIconLayer&>(layer);
    json["type"] = std::string(VectorIconLayer::kind);
    json["svgPath"] = icon.svgPath();
    if (icon.catalogId()) json["catalogId"] = *icon.catalogId();
    json["viewBoxW"] = jsonDouble(icon.viewBox().width());
    json["viewBoxH"] = jsonDouble(icon.viewBox().height());
    if (icon.fillStyle()) json["fillStyle"] = icon.fillStyle()->toJson();
    if (icon.strokeStyle()) json["strokeStyle"] = icon.strokeStyle()->toJson();
    json["strokeWidth"] = jsonDouble(icon.strokeWidth());
}

}  // namespace vd
