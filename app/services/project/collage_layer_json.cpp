#include "services/project/collage_layer_json.h"

#include "framework/values/json_number.h"
#include "layers/collage/collage_layer.h"
#include "core/json/layer_json_fields.h"
#include "services/project/layer_mask_json.h"
#include "services/project/overlay_layer_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

using namespace layer_json;

FillStyle readFill(const Json& json, std::string_view key, std::string_view olderKey) {
    if (std::optional<FillStyle> fill = layer_codec::readOptionalFill(json, key)) return std::move(*fill);
    return FillStyle(SolidFill{layer_codec::readArgb(json, olderKey, 0xFFFFFFFFu)});
}

}  // namespace

LayerPtr collageLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset, LayerReadContext&) {
    CollageFields f;
    if (const Json* slotList = member(json, "slots")) {
        if (!slotList->is_array()) typeError("collage", "slots", "a list");
        for (const Json& entry : *slotList) {
            requireMap(entry, "collage slot");
            const std::optional<std::string> reference = readOptionalString(entry, "assetRef");
            if (!reference) typeError("collage slot", "assetRef", "a string");
            std::optional<QByteArray> bytes = layer_codec::loadEntryIn(*reference, "assets/", loadAsset);
            // A slot whose picture the archive lacks is dropped; the others keep their order.
            if (!bytes) continue;
            CollageSlot slot;
            slot.bytes = std::make_shared<const QByteArray>(std::move(*bytes));
            slot.w = readTruncatedInt(entry, "w", 1, "collage");
            slot.h = readTruncatedInt(entry, "h", 1, "collage");
            slot.fileName = readOptionalString(entry, "fileName").value_or("photo.png");
            slot.cropX = readDouble(entry, "cropX", 0);
            slot.cropY = readDouble(entry, "cropY", 0);
            slot.cropZoom = readDouble(entry, "cropZoom", 1);
            slot.caption = readOptionalString(entry, "caption");
            f.collageSlots.push_back(std::move(slot));
        }
    }
    if (const std::optional<std::string> layout = readOptionalString(json, "layout"))
        f.layout = collageLayoutFromName(*layout).value_or(CollageLayout::grid);
    f.spacing = readDouble(json, "spacing", 12);
    f.outerMargin = readDouble(json, "outerMargin", 0);
    f.columns = readTruncatedInt(json, "columns", 2, "collage");
    f.background = readFill(json, "background", "backgroundColor");
    f.backgroundTransparent = readBool(json, "backgroundTransparent", false);
    f.cornerRadius = readDouble(json, "cornerRadius", 0);
    f.borderWidth = readDouble(json, "borderWidth", 0);
    f.borderFill = readFill(json, "borderFill", "borderColor");
    f.polaroidSeed = readDouble(json, "polaroidSeed", 0);
    return std::make_shared<CollageLayer>(std::move(common), std::move(f));
}

void collageLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& collage = static_cast<const CollageLayer&>(layer);
    const CollageFields& f = collage.fields();
    json["type"] = std::string(CollageLayer::kind);
    json["layout"] = std::string(collageLayoutName(f.layout));
    json["spacing"] = jsonDouble(f.spacing);
    json["outerMargin"] = jsonDouble(f.outerMargin);
    json["columns"] = f.columns;
    json["background"] = f.background.toJson();
    json["backgroundTransparent"] = f.backgroundTransparent;
    json["cornerRadius"] = jsonDouble(f.cornerRadius);
    json["borderWidth"] = jsonDouble(f.borderWidth);
    json["borderFill"] = f.borderFill.toJson();
    json["polaroidSeed"] = jsonDouble(f.polaroidSeed);
    Json slotList = Json::array();
    for (size_t i = 0; i < f.collageSlots.size(); ++i) {
        const CollageSlot& slot = f.collageSlots[i];
        // Positions in the written list, so a collage read with a slot dropped renumbers the rest.
        const std::string reference = layer_codec::assetReference("assets/", collage.id(), "slot_" + std::to_string(i));
        Json entry = Json::object();
        entry["assetRef"] = reference;
        entry["w"] = slot.w;
        entry["h"] = slot.h;
        entry["fileName"] = slot.fileName;
        entry["cropX"] = jsonDouble(slot.cropX);
        entry["cropY"] = jsonDouble(slot.cropY);
        entry["cropZoom"] = jsonDouble(slot.cropZoom);
        if (slot.caption) entry["caption"] = *slot.caption;
        slotList.push_back(std::move(entry));
        assets[reference] = slot.bytes ? *slot.bytes : QByteArray();
    }
    json["slots"] = std::move(slotList);
}

}  // namespace vd
