/*
 * Turns a content-along-path layer into JSON and back. Reading takes the nested layers first, each
 * through the general layer codec again, then the path and the spacing values, and builds the
 * layer only once all of them are in hand. The template and the path are required and stop the
 * read when they are absent or not maps, while the source and source path are extras that can be
 * dropped. Writing uses the same keys and folds the assets of the nested layers into the caller's
 * set.
 */
#include "services/project/content_along_path_layer_json.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "layers/content_path/content_along_path_layer.h"
#include "layers/image/image_layer.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/path/path_layer.h"
#include "services/project/template_image_hook.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

using namespace layer_json;

// A nested layer that may be left out: any failure is logged and gives none.
LayerPtr readOptionalLayer(const Json& json, std::string_view key, const AssetLoader& loadAsset,
                           LayerReadContext& context, const std::string& what) {
    const Json* map = member(json, key);
    // A value that is not a map counts as left out and is not logged; the warning is for a map
    // whose own read throws.
    if (map == nullptr || !map->is_object()) return nullptr;
    try {
        return layerFromJson(*map, loadAsset, context);
    } catch (const std::exception& error) {
        logWarning("project", "contentAlongPath: dropped an unreadable " + what + " - " + error.what());
        return nullptr;
    }
}

}  // namespace

LayerPtr contentAlongPathLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                       LayerReadContext& context) {
    const Json* templateJson = member(json, "template");
    if (templateJson == nullptr || !templateJson->is_object()) typeError("contentAlongPath", "template", "a map");
    ContentAlongPathFields f;
    f.itemTemplate = layerFromJson(*templateJson, loadAsset, context);
    // A template of another kind stops the read instead of being dropped, because the layer cannot
    // be written or drawn without one.
    if (f.itemTemplate->kindName() != ContentAlongPathLayer::templateKind)
        throw LayerStateError("contentAlongPath template must be an ImageLayer");
    f.source = readOptionalLayer(json, "source", loadAsset, context, "source");
    f.sourcePath = readOptionalLayer(json, "sourcePath", loadAsset, context, "source path");
    // A source path of another kind is of no use to the layer.
    if (f.sourcePath && f.sourcePath->kindName() != PathLayer::kind) f.sourcePath = nullptr;
    const Json* path = member(json, "path");
    if (path == nullptr || !path->is_object()) typeError("contentAlongPath", "path", "a map");
    f.path = VectorPath::fromJson(*path);
    // There are two fallbacks here: with no "mode" the field keeps its own default, while a name
    // that is not recognised becomes count.
    if (const std::optional<std::string> mode = readOptionalString(json, "mode"))
        f.params.mode = contentSpacingModeFromName(*mode).value_or(ContentSpacingMode::count);
    // A file that leaves these out still opens: it gets 8 items, a spacing of 60 and a scale of 1,
    // with the offsets at 0.
    f.params.count = readTruncatedInt(json, "count", 8, "contentAlongPath");
    f.params.spacingPx = readDouble(json, "spacingPx", 60);
    f.params.followPath = readBool(json, "followPath", true);
    f.params.itemScale = readDouble(json, "itemScale", 1);
    f.params.startOffset = readDouble(json, "startOffset", 0);
    f.params.endOffset = readDouble(json, "endOffset", 0);
    f.params.perpendicularOffset = readDouble(json, "perpendicularOffset", 0);
    f.showPath = readBool(json, "showPath", false);
    if (std::optional<FillStyle> stroke = layer_codec::readOptionalFill(json, "pathStroke"))
        f.pathStroke = std::move(*stroke);
    f.pathStrokeWidth = readDouble(json, "pathStrokeWidth", 2);
    auto layer = std::make_shared<ContentAlongPathLayer>(std::move(common), std::move(f));
    // The template is taken from the finished layer because f has been moved from by now. The hook
    // runs only if the cast finds an ImageLayer.
    if (const auto* item = dynamic_cast<const ImageLayer*>(layer->fields().itemTemplate.get()))
        notifyTemplateImageRead(*item);
    return layer;
}

void contentAlongPathLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    // The cast is unchecked, so the caller must already have chosen this writer by the layer's
    // kind.
    const ContentAlongPathFields& f = static_cast<const ContentAlongPathLayer&>(layer).fields();
    json["type"] = std::string(ContentAlongPathLayer::kind);
    json["path"] = f.path.toJson();
    json["mode"] = std::string(contentSpacingModeName(f.params.mode));
    json["count"] = f.params.count;
    json["spacingPx"] = jsonDouble(f.params.spacingPx);
    json["followPath"] = f.params.followPath;
    json["itemScale"] = jsonDouble(f.params.itemScale);
    json["startOffset"] = jsonDouble(f.params.startOffset);
    json["endOffset"] = jsonDouble(f.params.endOffset);
    json["perpendicularOffset"] = jsonDouble(f.params.perpendicularOffset);
    json["showPath"] = f.showPath;
    json["pathStroke"] = f.pathStroke.toJson();
    json["pathStrokeWidth"] = jsonDouble(f.pathStrokeWidth);
    const auto writeNested = [&json, &assets](const char* key, const EditorLayer& nested) {
        LayerJson written = layerToJson(nested);
        json[key] = std::move(written.json);
        assets.merge(written.assets);
    };
    // The template is written without a condition, as the reader refuses a layer that lacks it.
    // The other two leave no key when unset, which reads back as none.
    writeNested("template", *f.itemTemplate);
    if (f.source) writeNested("source", *f.source);
    if (f.sourcePath) writeNested("sourcePath", *f.sourcePath);
}

}  // namespace vd
