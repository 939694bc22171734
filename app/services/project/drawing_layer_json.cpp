/*
 * Converts the strokes of a drawing layer to a JSON list and back, keeping their order. Strokes
 * need no archive entries, so neither function touches the assets. The reader also picks up the
 * warp, puppet and distort deformations, while the writer adds just the type and the strokes to
 * the object it is handed.
 */
#include "services/project/drawing_layer_json.h"

#include "layers/drawing/drawing_layer.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"

#include <nlohmann/json.hpp>

namespace vd {

LayerPtr drawingLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    // An empty list is a valid drawing without strokes; a missing one is an error.
    const Json* list = layer_json::member(json, "strokes");
    if (list == nullptr || !list->is_array()) layer_json::typeError("drawing", "strokes", "a list");
    std::vector<Stroke> strokes;
    strokes.reserve(list->size());
    for (const Json& entry : *list) {
        // One entry that is not a map fails the whole layer, so no stroke is dropped without
        // notice.
        layer_json::requireMap(entry, "A drawing stroke");
        // A blend index outside the table is an index failure, as for the layer's own.
        if (layer_json::member(entry, "blendMode") != nullptr) layer_codec::readBlendMode(entry, "blendMode");
        strokes.push_back(Stroke::fromJson(entry));
    }
    return std::make_shared<DrawingLayer>(std::move(common), std::move(strokes), std::move(deformations));
}

void drawingLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const auto& drawing = static_cast<const DrawingLayer&>(layer);
    json["type"] = std::string(DrawingLayer::kind);
    Json strokes = Json::array();
    for (const Stroke& stroke : drawing.strokes()) strokes.push_back(stroke.toJson());
    json["strokes"] = std::move(strokes);
}

}  // namespace vd
