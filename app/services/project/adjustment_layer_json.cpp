#include "services/project/adjustment_layer_json.h"

#include "layers/adjustment_layer/adjustment_layer.h"
#include "core/json/layer_json_fields.h"
#include "services/project/layer_mask_json.h"

#include <nlohmann/json.hpp>

namespace vd {

using namespace layer_json;

LayerPtr adjustmentLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                 LayerReadContext& context) {
    AdjustmentKind kind = AdjustmentKind::brightnessContrast;
    if (const std::optional<std::string> token = readOptionalString(json, "kind"))
        kind = adjustmentKindFromToken(*token).value_or(AdjustmentKind::brightnessContrast);
    ImageAdjustments adjustments;
    if (const Json* map = member(json, "adjustments")) {
        if (!map->is_object()) typeError("adjustment", "adjustments", "a map");
        adjustments = ImageAdjustments::fromJson(*map);
    }
    std::optional<LayerMask> mask = layer_codec::readMask(json, loadAsset, context);
    return std::make_shared<AdjustmentLayer>(std::move(common), kind, adjustments, std::move(mask));
}

void adjustmentLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& adjustment = static_cast<const AdjustmentLayer&>(layer);
    json["type"] = std::string(AdjustmentLayer::kind);
    json["kind"] = std::string(adjustmentKindName(adjustment.adjustmentKind()));
    if (!adjustment.adjustments().isIdentity()) json["adjustments"] = adjustment.adjustments().toJson();
    layer_codec::writeMask(adjustment.mask(), adjustment.id(), json, assets);
}

}  // namespace vd
