#include "services/project/shape_layer_json.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "layers/shape_layer/shape_layer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

using namespace layer_json;

// Integers outside int's range clamp like any other point count.
int readPoints(const Json& json) {
    const int64_t points = readInt(json, "starPoints", 5);
    return static_cast<int>(
        std::clamp<int64_t>(points, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

LayerPtr shapeLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    const std::optional<std::string> typeName = readOptionalString(json, "shapeType");
    if (!typeName) typeError("shape", "shapeType", "a string");
    ShapeLayerFields f;
    if (*typeName == "line") {
        // A shape kind no longer offered: kept as the rectangle its stroke outlined.
        f.shapeType = ShapeType::rectangle;
        std::optional<FillStyle> stroke = layer_codec::readOptionalFill(json, "strokeStyle");
        if (!stroke) stroke = layer_codec::readOptionalFill(json, "fillStyle");
        f.strokeStyle = stroke ? *stroke : FillStyle(SolidFill{0xFFCDD6F4u});
        logDebug("[migration]",
                 "shape layer \"" + common.name + "\" (id=" + common.id + ") line \u2192 rectangle stroke-only");
    } else {
        f.shapeType = shapeTypeFromName(*typeName).value_or(ShapeType::rectangle);
        f.fillStyle = layer_codec::readOptionalFill(json, "fillStyle");
        f.strokeStyle = layer_codec::readOptionalFill(json, "strokeStyle");
    }
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    f.strokeWidth = readDouble(json, "strokeWidth", 2.0);
    f.cornerTopLeft = readDouble(json, "cornerTopLeft", 0);
    f.cornerTopRight = readDouble(json, "cornerTopRight", 0);
    f.cornerBottomLeft = readDouble(json, "cornerBottomLeft", 0);
    f.cornerBottomRight = readDouble(json, "cornerBottomRight", 0);
    f.isCornerRadiusLinked = readBool(json, "isCornerRadiusLinked", true);
    f.cornerStyleTopLeft = layer_codec::readCornerStyle(json, "cornerStyleTopLeft");
    f.cornerStyleTopRight = layer_codec::readCornerStyle(json, "cornerStyleTopRight");
    f.cornerStyleBottomLeft = layer_codec::readCornerStyle(json, "cornerStyleBottomLeft");
    f.cornerStyleBottomRight = layer_codec::readCornerStyle(json, "cornerStyleBottomRight");
    f.skewX = readDouble(json, "skewX", 0);
    f.skewY = readDouble(json, "skewY", 0);
    f.starPoints = readPoints(json);
    f.starInnerRatio = readDouble(json, "starInnerRatio", 0.5);
    const double olderRounding = readDouble(json, "starCornerRounding", 0);
    f.starOuterRounding = readDouble(json, "starOuterRounding", olderRounding);
    f.starInnerRounding = readDouble(json, "starInnerRounding", olderRounding);
    f.isStarRoundingLinked = readBool(json, "isStarRoundingLinked", true);
    return std::make_shared<ShapeLayer>(std::move(common), f, std::move(deformations));
}

void shapeLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const ShapeLayerFields& f = static_cast<const ShapeLayer&>(layer).fields();
    json["type"] = std::string(ShapeLayer::kind);
    json["shapeType"] = std::string(shapeTypeName(f.shapeType));
    if (f.fillStyle) json["fillStyle"] = f.fillStyle->toJson();
    if (f.strokeStyle) json["strokeStyle"] = f.strokeStyle->toJson();
    json["strokeWidth"] = jsonDouble(f.strokeWidth);
    json["cornerTopLeft"] = jsonDouble(f.cornerTopLeft);
    json["cornerTopRight"] = jsonDouble(f.cornerTopRight);
    json["cornerBottomLeft"] = jsonDouble(f.cornerBottomLeft);
    json["cornerBottomRight"] = jsonDouble(f.cornerBottomRight);
    json["isCornerRadiusLinked"] = f.isCornerRadiusLinked;
    layer_codec::writeCornerStyles(json, f.cornerStyleTopLeft, f.cornerStyleTopRight, f.cornerStyleBottomLeft,
                                   f.cornerStyleBottomRight);
    if (f.skewX != 0) json["skewX"] = jsonDouble(f.skewX);
    if (f.skewY != 0) json["skewY"] = jsonDouble(f.skewY);
    json["starPoints"] = f.starPoints;
    json["starInnerRatio"] = jsonDouble(f.starInnerRatio);
    json["starOuterRounding"] = jsonDouble(f.starOuterRounding);
    json["starInnerRounding"] = jsonDouble(f.starInnerRounding);
    json["isStarRoundingLinked"] = f.isStarRoundingLinked;
}

}  // namespace vd
