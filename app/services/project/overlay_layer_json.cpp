#include "services/project/overlay_layer_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "layers/overlay/magnifier_layer.h"
#include "layers/overlay/spotlight_layer.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace layer_json;

ShapeType readShapeType(const Json& json) {
    const std::optional<std::string> name = readOptionalString(json, "shapeType");
    return name ? shapeTypeFromName(*name).value_or(ShapeType::ellipse) : ShapeType::ellipse;
}

}  // namespace

uint32_t layer_codec::readArgb(const Json& json, std::string_view key, uint32_t fallback) {
    return static_cast<uint32_t>(static_cast<uint64_t>(readInt(json, key, fallback)) & 0xFFFFFFFFu);
}

LayerPtr spotlightLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    SpotlightFields f;
    f.shapeType = readShapeType(json);
    f.darkness = readDouble(json, "darkness", 0.6);
    f.feather = readDouble(json, "feather", 24);
    f.overlayColor = layer_codec::readArgb(json, "overlayColor", 0xFF000000u);
    return std::make_shared<SpotlightLayer>(std::move(common), f);
}

void spotlightLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const SpotlightFields& f = static_cast<const SpotlightLayer&>(layer).fields();
    json["type"] = std::string(SpotlightLayer::kind);
    json["shapeType"] = std::string(shapeTypeName(f.shapeType));
    json["darkness"] = jsonDouble(f.darkness);
    json["feather"] = jsonDouble(f.feather);
    json["overlayColor"] = f.overlayColor;
}

LayerPtr magnifierLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    MagnifierFields f;
    f.zoom = readDouble(json, "zoom", 2);
    f.shapeType = readShapeType(json);
    f.cornerRadius = readDouble(json, "cornerRadius", 0);
    f.refraction = readDouble(json, "refraction", 0);
    // The glass's reach and fringing are written only with glass, so they are taken only with it.
    const double surfaceReach = readDouble(json, "surfaceReach", 0.45);
    const double dispersion = readDouble(json, "dispersion", 0);
    if (f.clamped().hasGlass()) {
        f.surfaceReach = surfaceReach;
        f.dispersion = dispersion;
    }
    f.borderWidth = readDouble(json, "borderWidth", 3);
    f.borderColor = layer_codec::readArgb(json, "borderColor", 0xE6111111u);
    return std::make_shared<MagnifierLayer>(std::move(common), f);
}

void magnifierLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const MagnifierFields& f = static_cast<const MagnifierLayer&>(layer).fields();
    json["type"] = std::string(MagnifierLayer::kind);
    json["zoom"] = jsonDouble(f.zoom);
    if (f.shapeType != ShapeType::ellipse) json["shapeType"] = std::string(shapeTypeName(f.shapeType));
    if (f.cornerRadius != 0) json["cornerRadius"] = jsonDouble(f.cornerRadius);
    if (f.hasGlass()) {
        json["refraction"] = jsonDouble(f.refraction);
        json["surfaceReach"] = jsonDouble(f.surfaceReach);
        json["dispersion"] = jsonDouble(f.dispersion);
    }
    json["borderWidth"] = jsonDouble(f.borderWidth);
    json["borderColor"] = f.borderColor;
}

}  // namespace vd
