#include "services/project/path_layer_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "layers/path/path_layer.h"
#include "services/project/line_layer_json.h"

#include <nlohmann/json.hpp>

namespace vd {

using namespace layer_json;

namespace {

VectorPath readPath(const Json& value, std::string_view key) {
    if (!value.is_object()) typeError("path", key, "a map");
    return VectorPath::fromJson(value);
}

}  // namespace

LayerPtr pathLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    PathLayerFields f;
    f.dash = readDash(json);
    f.strokeStyle = layer_codec::readOptionalFill(json, "strokeStyle");
    f.fillStyle = layer_codec::readOptionalFill(json, "fillStyle");
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    const Json* path = member(json, "path");
    if (path == nullptr) typeError("path", "path", "a map");
    f.path = readPath(*path, "path");
    if (const Json* holes = member(json, "holes")) {
        if (!holes->is_array()) typeError("path", "holes", "a list");
        for (const Json& hole : *holes) f.holes.push_back(readPath(hole, "holes"));
    }
    const Json* nonZero = member(json, "nonZeroFill");
    f.nonZeroFill = nonZero != nullptr && nonZero->is_boolean() && nonZero->get<bool>();
    f.strokeWidth = readDouble(json, "strokeWidth", 2.0);
    f.startCap = readArrowCap(json, "startCap");
    f.endCap = readArrowCap(json, "endCap");
    f.startCapLength = readDouble(json, "startCapLength", 16);
    f.startCapWidth = readDouble(json, "startCapWidth", 16);
    f.endCapLength = readDouble(json, "endCapLength", 16);
    f.endCapWidth = readDouble(json, "endCapWidth", 16);
    return std::make_shared<PathLayer>(std::move(common), std::move(f), std::move(deformations));
}

void pathLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const PathLayerFields& f = static_cast<const PathLayer&>(layer).fields();
    json["type"] = std::string(PathLayer::kind);
    json["path"] = f.path.toJson();
    if (!f.holes.empty()) {
        Json holes = Json::array();
        for (const VectorPath& hole : f.holes) holes.push_back(hole.toJson());
        json["holes"] = std::move(holes);
    }
    if (f.nonZeroFill) json["nonZeroFill"] = true;
    if (f.strokeStyle) json["strokeStyle"] = f.strokeStyle->toJson();
    json["strokeWidth"] = jsonDouble(f.strokeWidth);
    if (f.fillStyle) json["fillStyle"] = f.fillStyle->toJson();
    json["startCap"] = std::string(arrowCapName(f.startCap));
    json["endCap"] = std::string(arrowCapName(f.endCap));
    json["startCapLength"] = jsonDouble(f.startCapLength);
    json["startCapWidth"] = jsonDouble(f.startCapWidth);
    json["endCapLength"] = jsonDouble(f.endCapLength);
    json["endCapWidth"] = jsonDouble(f.endCapWidth);
    writeDash(json, f.dash);
}

}  // namespace vd
