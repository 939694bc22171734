#include "services/project/line_layer_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "layers/line/line_layer.h"

#include <nlohmann/json.hpp>

namespace vd {

using namespace layer_json;

ArrowCap readArrowCap(const Json& json, std::string_view key) {
    const std::optional<std::string> name = readOptionalString(json, key);
    return name ? arrowCapFromName(*name).value_or(ArrowCap::none) : ArrowCap::none;
}

std::optional<DashPattern> readDash(const Json& json) {
    const std::optional<double> length = readOptionalDouble(json, "dashLength");
    const std::optional<double> gap = readOptionalDouble(json, "dashGap");
    if (!length || !gap) return std::nullopt;
    return DashPattern{*length, *gap};
}

void writeDash(Json& json, const std::optional<DashPattern>& dash) {
    if (!dash) return;
    json["dashLength"] = jsonDouble(dash->dashLength);
    json["dashGap"] = jsonDouble(dash->dashGap);
}

LayerPtr lineLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    LineLayerFields f;
    if (member(json, "controlX") != nullptr && member(json, "controlY") != nullptr)
        f.controlPoint = QPointF(readDouble(json, "controlX", 0), readDouble(json, "controlY", 0));
    f.dash = readDash(json);
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    const auto required = [&](std::string_view key) {
        const std::optional<double> value = readOptionalDouble(json, key);
        if (!value) typeError("line", key, "a number");
        return *value;
    };
    f.start = QPointF(required("startX"), required("startY"));
    f.end = QPointF(required("endX"), required("endY"));
    if (std::optional<FillStyle> stroke = layer_codec::readOptionalFill(json, "strokeStyle"))
        f.strokeStyle = std::move(*stroke);
    f.strokeWidth = readDouble(json, "strokeWidth", 4.0);
    f.startCap = readArrowCap(json, "startCap");
    f.endCap = readArrowCap(json, "endCap");
    const double capSize = readDouble(json, "capSize", 16);
    f.startCapLength = readDouble(json, "startCapLength", capSize);
    f.startCapWidth = readDouble(json, "startCapWidth", capSize);
    f.endCapLength = readDouble(json, "endCapLength", capSize);
    f.endCapWidth = readDouble(json, "endCapWidth", capSize);
    f.taper = readDouble(json, "taper", 0);
    return std::make_shared<LineLayer>(std::move(common), std::move(f), std::move(deformations));
}

void lineLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const LineLayerFields& f = static_cast<const LineLayer&>(layer).fields();
    json["type"] = std::string(LineLayer::kind);
    json["startX"] = jsonDouble(f.start.x());
    json["startY"] = jsonDouble(f.start.y());
    json["endX"] = jsonDouble(f.end.x());
    json["endY"] = jsonDouble(f.end.y());
    if (f.controlPoint) {
        json["controlX"] = jsonDouble(f.controlPoint->x());
        json["controlY"] = jsonDouble(f.controlPoint->y());
    }
    json["strokeStyle"] = f.strokeStyle.toJson();
    json["strokeWidth"] = jsonDouble(f.strokeWidth);
    json["startCap"] = std::string(arrowCapName(f.startCap));
    json["endCap"] = std::string(arrowCapName(f.endCap));
    json["startCapLength"] = jsonDouble(f.startCapLength);
    json["startCapWidth"] = jsonDouble(f.startCapWidth);
    json["endCapLength"] = jsonDouble(f.endCapLength);
    json["endCapWidth"] = jsonDouble(f.endCapWidth);
    // Only a taper above 0 draws, but any other stored value is kept for the next save.
    if (f.taper != 0) json["taper"] = jsonDouble(f.taper);
    writeDash(json, f.dash);
}

}  // namespace vd
