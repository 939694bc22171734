#include "services/project/text_layer_json.h"

#include "framework/values/json_number.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/text/text_layer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {
namespace {

using namespace layer_json;

int64_t readIndex(const Json& json, std::string_view key, int64_t last) {
    const int64_t index = readInt(json, key, 0);
    if (index < 0 || index > last)
        throw LayerIndexError("text: \"" + std::string(key) + "\" index " + std::to_string(index) + " is outside 0.." +
                              std::to_string(last));
    return index;
}

QFont::Weight readWeight(const Json& json) {
    const int64_t weight = readInt(json, "fontWeight", 400);
    if (weight < 100 || weight > 900 || weight % 100 != 0) return QFont::Normal;
    return static_cast<QFont::Weight>(weight);
}

double requiredNumber(const Json& json, std::string_view key) {
    const std::optional<double> value = readOptionalDouble(json, key);
    if (!value) typeError("text", key, "a number");
    return *value;
}

}  // namespace

LayerPtr textLayerFromJson(const Json& json, LayerCommon common, const AssetLoader&, LayerReadContext&) {
    TextLayerFields f;
    const std::optional<std::string> content = readOptionalString(json, "content");
    if (!content) typeError("text", "content", "a string");
    f.content = QString::fromStdString(*content);
    f.fontSize = requiredNumber(json, "fontSize");
    f.fontFamily = readOptionalString(json, "fontFamily").value_or("");
    f.fontWeight = readWeight(json);
    const Json* fill = member(json, "fillStyle");
    if (fill == nullptr || !fill->is_object()) typeError("text", "fillStyle", "a map");
    f.fillStyle = FillStyle::fromJson(*fill);
    f.fontStyle = readIndex(json, "fontStyle", 1) == 1 ? QFont::StyleItalic : QFont::StyleNormal;
    f.textAlign = static_cast<TextAlign>(readIndex(json, "textAlign", 5));
    f.hasFixedWidth = readBool(json, "hasFixedWidth", false);
    f.ignoreWrap = readBool(json, "ignoreWrap", false);
    f.fitLinesToWidth = readBool(json, "fitLinesToWidth", false);
    f.hasFixedHeight = readBool(json, "hasFixedHeight", false);
    f.letterSpacing = readDouble(json, "letterSpacing", 0);
    f.lineHeight = readOptionalDouble(json, "lineHeight");
    if (f.lineHeight == 1.0) f.lineHeight.reset();
    f.strokeWidth = readOptionalDouble(json, "strokeWidth");
    f.strokeStyle = layer_codec::readOptionalFill(json, "strokeStyle");
    f.shadowOffset = QPointF(readDouble(json, "shadowOffsetX", 0), readDouble(json, "shadowOffsetY", 0));
    f.shadowBlurRadius = readDouble(json, "shadowBlurRadius", 0);
    const int64_t shadow = readInt(json, "shadowColor", 0x80000000LL);
    if (shadow < 0 || shadow > 0xFFFFFFFFLL) typeError("text", "shadowColor", "an ARGB integer");
    f.shadowColor = static_cast<uint32_t>(shadow);
    if (const Json* path = member(json, "textPath")) {
        if (!path->is_object()) typeError("text", "textPath", "a map");
        f.textPath = VectorPath::fromJson(*path);
    }
    f.pathBaseline = static_cast<PathBaseline>(std::clamp<int64_t>(readInt(json, "pathBaseline", 0), 0, 2));
    f.pathStartOffset = readDouble(json, "pathStartOffset", 0);
    f.flipPath = readBool(json, "flipPath", false);
    f.underline = readBool(json, "underline", false);
    f.lineThrough = readBool(json, "lineThrough", false);
    f.slantDeg = readDouble(json, "slantDeg", 0);
    if (const Json* runs = member(json, "runs")) f.runs = textRunsFromJson(*runs, f.content.size());
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    return std::make_shared<TextLayer>(std::move(common), std::move(f), std::move(deformations));
}

void textLayerToJson(const EditorLayer& layer, Json& json, LayerAssets&) {
    const TextLayerFields& f = static_cast<const TextLayer&>(layer).fields();
    json["type"] = std::string(TextLayer::kind);
    json["content"] = f.content.toStdString();
    json["fontSize"] = jsonDouble(f.fontSize);
    json["fontFamily"] = f.fontFamily;
    json["fontWeight"] = static_cast<int>(f.fontWeight);
    json["fillStyle"] = f.fillStyle.toJson();
    json["fontStyle"] = f.fontStyle == QFont::StyleItalic ? 1 : 0;
    json["textAlign"] = static_cast<int>(f.textAlign);
    json["hasFixedWidth"] = f.hasFixedWidth;
    if (f.ignoreWrap) json["ignoreWrap"] = true;
    if (f.fitLinesToWidth) json["fitLinesToWidth"] = true;
    json["hasFixedHeight"] = f.hasFixedHeight;
    json["letterSpacing"] = jsonDouble(f.letterSpacing);
    if (f.lineHeight) json["lineHeight"] = jsonDouble(*f.lineHeight);
    if (f.strokeWidth) json["strokeWidth"] = jsonDouble(*f.strokeWidth);
    if (f.strokeStyle) json["strokeStyle"] = f.strokeStyle->toJson();
    json["shadowOffsetX"] = jsonDouble(f.shadowOffset.x());
    json["shadowOffsetY"] = jsonDouble(f.shadowOffset.y());
    json["shadowBlurRadius"] = jsonDouble(f.shadowBlurRadius);
    json["shadowColor"] = f.shadowColor;
    if (f.textPath) json["textPath"] = f.textPath->toJson();
    // These are read with or without a path; written without one only when they differ from
    // their defaults, so a setting kept for a later path survives a save.
    if (f.textPath || f.pathBaseline != PathBaseline::on) json["pathBaseline"] = static_cast<int>(f.pathBaseline);
    if (f.textPath || f.pathStartOffset != 0) json["pathStartOffset"] = jsonDouble(f.pathStartOffset);
    if (f.textPath || f.flipPath) json["flipPath"] = f.flipPath;
    if (f.underline) json["underline"] = true;
    if (f.lineThrough) json["lineThrough"] = true;
    if (f.slantDeg != 0) json["slantDeg"] = jsonDouble(f.slantDeg);
    if (!f.runs.empty()) json["runs"] = textRunsToJson(f.runs);
}

}  // namespace vd
