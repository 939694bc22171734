/*
 * Reads and writes groups, and the frames that are groups with a flag set. Children pass through
 * the layer codec in both directions, so a group inside a group comes back to these same
 * functions. On reading, the frame flag is settled early because it decides whether the fit,
 * border and mockup keys are looked at. On writing, the assets of the children, the mask and the
 * spatial scene all end up in the one set the caller passed.
 */
#include "services/project/group_layer_json.h"

#include "framework/values/json_number.h"
#include "layers/base/element_ref.h"
#include "layers/group/group_layer.h"
#include "core/json/layer_json_fields.h"
#include "services/project/layer_mask_json.h"
#include "services/project/spatial_scene_json.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace layer_json;

// The layer id keeps the depth pictures of different groups apart: "g1" gives
// "assets/g1_spatial_depth.png".
std::string depthReference(const std::string& id) {
    return "assets/" + id + "_spatial_depth.png";
}

}  // namespace

LayerPtr groupLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                            LayerReadContext& context) {
    const Json* list = member(json, "children");
    // An empty list is a valid group without children, but a missing list is an error.
    if (list == nullptr || !list->is_array()) typeError("group", "children", "a list");
    // An unknown child kind is skipped alone; any other failure of a child fails the group.
    std::vector<LayerPtr> children = readLayerList(*list, loadAsset, context);
    GroupFields f;
    f.isExpanded = readBool(json, "isExpanded", true);
    f.isFrame = readBool(json, "isFrame", false);
    // A frame's fit and border are written only for frames, so only frames take them.
    const bool contain = readOptionalString(json, "fitMode") == std::optional<std::string>("contain");
    if (f.isFrame) {
        // Only the exact word "contain" selects that fit; a frame with no fit mode, or an unknown
        // one, gets cover.
        f.fitMode = contain ? FrameFitMode::contain : FrameFitMode::cover;
        if (const Json* border = member(json, "frameBorder")) f.frameBorder = FrameBorder::fromJson(*border);
    }
    if (const Json* laurel = member(json, "laurel")) f.laurel = LaurelSpec::fromJson(*laurel);
    f.mask = layer_codec::readMask(json, loadAsset, context);
    f.workflowId = readOptionalString(json, "workflowId");
    // A map that is present sets the parameters even when it is empty, and is then written back as
    // an empty map, so "none" and "no entries" stay distinct across a save.
    if (const Json* params = member(json, "workflowParams")) {
        if (!params->is_object()) typeError("group", "workflowParams", "a map");
        std::map<std::string, double> values;
        for (const auto& [key, value] : params->items()) {
            // A single value that is not a finite number fails the group; it is not skipped, since
            // the remaining parameters would then look complete.
            const std::optional<double> number = finiteNumber(value);
            if (!number) typeError("group", "workflowParams", "a map of numbers");
            values[key] = *number;
        }
        f.workflowParams = std::move(values);
    }
    if (const Json* sky = member(json, "skyReplacement")) f.skyReplacement = SkyReplacementSpec::fromJson(*sky);
    f.spatialScene = spatialSceneFromJson(json, loadAsset);
    if (const Json* ref = member(json, "elementRef")) f.elementRef = ElementRef::fromJson(*ref);
    // A frame takes no mockup, even if the JSON has one.
    if (!f.isFrame)
        if (const Json* mockup = member(json, "mockup")) f.mockup = MockupInfo::fromJson(*mockup);
    return std::make_shared<GroupLayer>(std::move(common), std::move(children), std::move(f));
}

void groupLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& group = static_cast<const GroupLayer&>(layer);
    const GroupFields& f = group.fields();
    json["type"] = std::string(GroupLayer::kind);
    json["isExpanded"] = f.isExpanded;
    json["isFrame"] = f.isFrame;
    if (f.isFrame) {
        json["fitMode"] = f.fitMode == FrameFitMode::contain ? "contain" : "cover";
        if (f.frameBorder) json["frameBorder"] = f.frameBorder->toJson();
    }
    // These optional parts get a key only when they are set, because the reader treats a missing
    // key as unset.
    if (f.laurel) json["laurel"] = f.laurel->toJson();
    if (f.workflowId) json["workflowId"] = *f.workflowId;
    if (f.workflowParams) {
        Json params = Json::object();
        for (const auto& [key, value] : *f.workflowParams) params[key] = jsonDouble(value);
        json["workflowParams"] = std::move(params);
    }
    if (f.skyReplacement) json["skyReplacement"] = f.skyReplacement->toJson();
    if (f.elementRef) json["elementRef"] = f.elementRef->toJson();
    if (f.mockup) json["mockup"] = f.mockup->toJson();
    // The depth picture is stored as an entry of its own, and the scene's JSON carries just its
    // name. The same string must serve as the reference and as the asset key, or the picture would
    // not be found on reading.
    if (f.spatialScene) {
        const std::string reference = depthReference(group.id());
        json["spatialScene"] = spatialSceneToJson(*f.spatialScene, reference);
        assets[reference] = f.spatialScene->depthPngBytes();
    }
    layer_codec::writeMask(group.mask(), group.id(), json, assets);
    Json children = Json::array();
    // List order is child order, so it must be kept. Each child brings the assets of everything
    // nested in it, which rise one level at a time to the outermost set.
    for (const LayerPtr& child : group.children()) {
        LayerJson written = layerToJson(*child);
        children.push_back(std::move(written.json));
        assets.merge(written.assets);
    }
    json["children"] = std::move(children);
}

}  // namespace vd
