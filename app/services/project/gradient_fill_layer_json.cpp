/*
 * Reads and writes the gradient fill layer, with its mask going through the shared mask codec. The
 * reader is lenient about the ramp and the shape, falling back to defaults where it cannot make
 * sense of them.
 */
#include "services/project/gradient_fill_layer_json.h"

#include "framework/values/json_number.h"
#include "layers/gradient_fill/gradient_fill_layer.h"
#include "core/json/layer_json_fields.h"
#include "services/project/layer_mask_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

using namespace layer_json;

LayerPtr gradientFillLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                   LayerReadContext& context) {
    GradientFillFields f;
    // A ramp that cannot be parsed leaves the default one that f already holds. An unknown shape
    // name below becomes linear, while a missing shape keeps the field's default.
    if (const Json* ramp = member(json, "ramp")) f.ramp = GradientRamp::fromJson(*ramp).value_or(f.ramp);
    if (const std::optional<std::string> shape = readOptionalString(json, "shape"))
        f.shape = gradientShapeFromName(*shape).value_or(GradientShape::linear);
    f.origin = QPointF(readDouble(json, "originX", 0.5), readDouble(json, "originY", 0.5));
    f.angleDeg = readDouble(json, "angleDeg", 0);
    f.scale = readDouble(json, "scale", 1);
    // The limits keep the aspect above zero: a stored 0 or -3 becomes 0.05, and 50 becomes 20.
    f.aspect = std::clamp(readDouble(json, "aspect", 1), 0.05, 20.0);
    f.reverse = readBool(json, "reverse", false);
    f.dither = readBool(json, "dither", true);
    std::optional<LayerMask> mask = layer_codec::readMask(json, loadAsset, context);
    return std::make_shared<GradientFillLayer>(std::move(common), std::move(f), std::move(mask));
}

void gradientFillLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& fill = static_cast<const GradientFillLayer&>(layer);
    const GradientFillFields& f = fill.fields();
    json["type"] = std::string(GradientFillLayer::kind);
    json["ramp"] = f.ramp.toJson();
    json["shape"] = std::string(gradientShapeName(f.shape));
    json["originX"] = jsonDouble(f.origin.x());
    json["originY"] = jsonDouble(f.origin.y());
    json["angleDeg"] = jsonDouble(f.angleDeg);
    json["scale"] = jsonDouble(f.scale);
    // An aspect of 1 leaves no key, and the reader's default brings the 1 back.
    if (f.aspect != 1) json["aspect"] = jsonDouble(f.aspect);
    json["reverse"] = f.reverse;
    json["dither"] = f.dither;
    layer_codec::writeMask(fill.mask(), fill.id(), json, assets);
}

}  // namespace vd
