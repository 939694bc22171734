#include "services/project/smart_object_layer_json.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "layers/smart_object/smart_object_layer.h"
#include "services/project/layer_mask_json.h"
#include "services/project/smart_filter_maps.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace layer_json;

// A filter entry's values checked against its declaration, in their canonical wire form; none
// when the filter is unknown or the values do not check.
std::optional<Json> checkedFilterValues(const Json& map,
                                        const std::map<std::string, std::shared_ptr<const QByteArray>>& maps,
                                        std::string& specId) {
    const auto idValue = map.find("specId");
    specId = idValue != map.end() && idValue->is_string() ? idValue->get<std::string>() : "null";
    const SmartFilterValuesChecker checker = smartFilterValuesChecker();
    if (!checker) return std::nullopt;
    const auto valuesIt = map.find("values");
    const Json values = valuesIt != map.end() && valuesIt->is_object() ? *valuesIt : Json::object();
    // The pictures read with the entry count as at hand; the checker adds what the store holds.
    return checker(specId, values, [&maps](std::string_view digest) { return maps.count(std::string(digest)) != 0; });
}

bool readKnownKind(const Json& map, SmartFilterEntry& entry) {
    const auto kindIt = map.find("kind");
    const std::string kind = kindIt != map.end() && kindIt->is_string() ? kindIt->get<std::string>() : "";
    if (kind == "filter") {
        std::optional<Json> values = checkedFilterValues(map, entry.maps, entry.specId);
        if (!values) return false;
        entry.kind = SmartFilterKind::filter;
        entry.values = std::move(*values);
        return true;
    }
    if (kind == "adjust") {
        const auto kindName = map.find("adjustmentKind");
        const auto adjustments = map.find("adjustments");
        if (kindName == map.end() || !kindName->is_string() || adjustments == map.end() || !adjustments->is_object())
            return false;
        const std::optional<AdjustmentKind> adjustmentKind = adjustmentKindFromToken(kindName->get<std::string>());
        if (!adjustmentKind) return false;
        entry.kind = SmartFilterKind::adjust;
        entry.adjustmentKind = *adjustmentKind;
        entry.adjustments = ImageAdjustments::fromJson(*adjustments);
        return true;
    }
    if (kind == "autoTone") {
        const auto mode = map.find("mode");
        if (mode == map.end() || !mode->is_string()) return false;
        const std::optional<AutoToneMode> parsed = autoToneModeFromName(mode->get<std::string>());
        if (!parsed) return false;
        entry.kind = SmartFilterKind::autoTone;
        entry.mode = *parsed;
        return true;
    }
    return false;
}

}  // namespace

std::optional<SmartFilterEntry> smartFilterEntryFromJson(const Json& json, const AssetLoader& loadAsset) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    if (id == json.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) return std::nullopt;
    SmartFilterEntry entry;
    entry.id = id->get<std::string>();
    const auto enabled = json.find("enabled");
    entry.enabled = !(enabled != json.end() && enabled->is_boolean() && !enabled->get<bool>());
    entry.maps = loadSmartFilterMaps(json, loadAsset);
    bool read = false;
    try {
        read = readKnownKind(json, entry);
    } catch (const std::exception& error) {
        logWarning("project", "SmartFilterEntry.fromJson: dropped entry " + entry.id + " - " + error.what());
    }
    if (!read) {
        entry.kind = SmartFilterKind::unknown;
        entry.raw = json;
    }
    return entry;
}

std::vector<SmartFilterEntry> smartFiltersFromJson(const Json& json, const AssetLoader& loadAsset) {
    std::vector<SmartFilterEntry> entries;
    if (!json.is_array()) return entries;
    for (const Json& element : json)
        if (std::optional<SmartFilterEntry> entry = smartFilterEntryFromJson(element, loadAsset))
            entries.push_back(std::move(*entry));
    return entries;
}

LayerPtr smartObjectLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                  LayerReadContext& context) {
    SmartObjectFields f;
    if (const Json* mesh = member(json, "surfaceMesh")) f.surfaceMesh = SurfaceMeshGrid::fromJson(*mesh);
    if (const Json* content = member(json, "content")) {
        if (!content->is_array()) typeError("smartObject", "content", "a list");
        f.source.content = readLayerList(*content, loadAsset, context);
    }
    f.source.size = QSizeF(readDouble(json, "contentW", common.bounds.width()),
                           readDouble(json, "contentH", common.bounds.height()));
    f.source.contentVersion = readInt(json, "contentVersion", 0);
    f.source.originFileName = readOptionalString(json, "originFileName");
    f.source.placedId = readOptionalString(json, "placedId");
    f.sourceId = readOptionalString(json, "sourceId").value_or(common.id);
    if (const std::optional<std::string> fit = readOptionalString(json, "fit"))
        f.fit = smartObjectFitFromName(*fit).value_or(SmartObjectFit::cover);
    if (const Json* linked = member(json, "linkedPageId");
        linked != nullptr && linked->is_string() && !linked->get_ref<const std::string&>().empty())
        f.linkedPageId = linked->get<std::string>();
    f.mask = layer_codec::readMask(json, loadAsset, context);
    f.warp = layer_codec::readWarp(json);
    f.puppet = layer_codec::readPuppet(json);
    // A surface mesh replaces the other two placements of the body.
    if (!f.surfaceMesh) {
        f.distortQuad = layer_codec::readDistortQuad(json);
        if (const Json* perspective = member(json, "perspectiveWarp")) {
            if (!perspective->is_object()) typeError("smartObject", "perspectiveWarp", "a map");
            f.perspectiveWarp = PerspectiveWarpSpec::fromJson(*perspective);
        }
    }
    if (const Json* displacement = member(json, "displacement"))
        f.displacement = DisplacementSpec::fromJson(*displacement, [&loadAsset](const std::string& reference) {
            return layer_codec::loadEntryIn(reference, "assets/", loadAsset);
        });
    if (const Json* filters = member(json, "smartFilters")) f.smartFilters = smartFiltersFromJson(*filters, loadAsset);
    return std::make_shared<SmartObjectLayer>(std::move(common), std::move(f));
}

void smartObjectLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& smart = static_cast<const SmartObjectLayer&>(layer);
    const SmartObjectFields& f = smart.fields();
    json["type"] = std::string(SmartObjectLayer::kind);
    json["sourceId"] = f.sourceId;
    json["contentW"] = jsonDouble(f.source.size.width());
    json["contentH"] = jsonDouble(f.source.size.height());
    json["contentVersion"] = f.source.contentVersion;
    json["fit"] = std::string(smartObjectFitName(f.fit));
    if (f.linkedPageId) json["linkedPageId"] = *f.linkedPageId;
    if (!f.smartFilters.empty()) {
        Json filters = Json::array();
        for (const SmartFilterEntry& entry : f.smartFilters) filters.push_back(entry.toJson());
        json["smartFilters"] = std::move(filters);
    }
    if (f.source.originFileName) json["originFileName"] = *f.source.originFileName;
    if (f.source.placedId) json["placedId"] = *f.source.placedId;
    Json content = Json::array();
    for (const LayerPtr& child : f.source.content) {
        LayerJson written = layerToJson(*child);
        content.push_back(std::move(written.json));
        assets.merge(written.assets);
    }
    json["content"] = std::move(content);
    layer_codec::writeMask(smart.mask(), smart.id(), json, assets);
    LayerAssets maps = smartFilterMapAssets(f.smartFilters);
    assets.insert(maps.begin(), maps.end());
    if (f.displacement) {
        const std::string reference = DisplacementSpec::assetRefForLayer(smart.id());
        json["displacement"] = f.displacement->toJson(reference);
        assets[reference] = *f.displacement->bytes();
    }
    if (f.surfaceMesh) json["surfaceMesh"] = f.surfaceMesh->toJson();
}

}  // namespace vd
