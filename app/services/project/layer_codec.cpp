#include "services/project/layer_codec.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "layers/effects/effect_registry.h"
#include "layers/extended_blend/extended_blend_mode.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"
#include "layers/text_wrap/text_wrap.h"
#include "services/project/layer_kind_codec.h"
#include "services/project/layer_transform_json.h"

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace layer_json;

const LayerKindCodec* codecForType(std::string_view type) {
    for (const LayerKindCodec& codec : layerKindCodecs())
        if (codec.type == type || (!codec.olderType.empty() && codec.olderType == type)) return &codec;
    return nullptr;
}

std::string requiredString(const Json& json, std::string_view key) {
    std::optional<std::string> value = readOptionalString(json, key);
    if (!value) typeError("layer", key, "a string");
    return std::move(*value);
}

const Json& requiredMember(const Json& json, std::string_view key, std::string_view expected) {
    const Json* value = member(json, key);
    if (value == nullptr) typeError("layer", key, expected);
    return *value;
}

std::vector<LayerEffect> readEffects(const Json& json) {
    const Json* list = member(json, "effects");
    if (list == nullptr) return {};
    // The ten built-in kinds; registering again is harmless, so any caller may read first.
    static const bool registered = (registerAllEffectJson(), true);
    (void)registered;
    if (!list->is_array()) typeError("layer", "effects", "a list");
    std::vector<LayerEffect> effects;
    effects.reserve(list->size());
    for (const Json& entry : *list) {
        if (!entry.is_object()) typeError("layer", "effects", "a list of maps");
        effects.push_back(EffectRegistry::fromJson(entry));
    }
    return effects;
}

std::optional<LayerMaterial> readMaterial(const Json& json) {
    const Json* map = member(json, "material");
    if (map == nullptr) return std::nullopt;
    if (!map->is_object()) typeError("layer", "material", "a map");
    return MaterialRegistry::fromJson(*map);
}

// Keeps the depth of one read of a layer tree, released on the way out (also by a throw), and its count.
class DepthGuard {
  public:
    explicit DepthGuard(LayerReadContext& context) : _context(context) {
        if (++_context.layers > LayerReadContext::kMaxLayers)
            throw LayerStateError("The project holds more than " + std::to_string(LayerReadContext::kMaxLayers) +
                                  " layers");
        if (++_context.depth > LayerReadContext::kMaxDepth) {
            --_context.depth;
            throw LayerStateError("Layers are nested deeper than " + std::to_string(LayerReadContext::kMaxDepth) +
                                  " levels");
        }
    }
    ~DepthGuard() { --_context.depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    LayerReadContext& _context;
};

}  // namespace

namespace layer_codec {

int blendModeIndex(BlendMode mode) {
    return static_cast<int>(mode);
}

BlendMode readBlendMode(const Json& map, std::string_view key) {
    const int64_t index = readInt(map, key, blendModeIndex(BlendMode::srcOver));
    const std::optional<BlendMode> mode =
        index >= 0 && index < blendModeCount ? blendModeFromIndex(static_cast<int>(index)) : std::nullopt;
    if (!mode)
        throw LayerIndexError("layer: \"" + std::string(key) + "\" index " + std::to_string(index) + " is outside 0.." +
                              std::to_string(blendModeCount - 1));
    return *mode;
}

Json rectToList(const QRectF& rect) {
    return Json::array(
        {jsonDouble(rect.left()), jsonDouble(rect.top()), jsonDouble(rect.width()), jsonDouble(rect.height())});
}

QRectF rectFromList(const Json& list) {
    if (!list.is_array()) throw LayerTypeError("layer: a rectangle must be a list");
    if (list.size() < 4) throw LayerIndexError("layer: a rectangle needs four numbers");
    double v[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> number = finiteNumber(list[i]);
        if (!number) throw LayerTypeError("layer: a rectangle holds finite numbers only");
        v[i] = *number;
    }
    const QRectF rect(v[0], v[1], v[2], v[3]);
    // Sums of huge finite numbers can overflow; such a box is not a usable one.
    if (!std::isfinite(rect.right()) || !std::isfinite(rect.bottom()))
        throw LayerTypeError("layer: a rectangle holds finite numbers only");
    return rect;
}

LayerCommon readCommon(const Json& json) {
    requireMap(json, "layer");
    LayerCommon common;
    common.id = requiredString(json, "id");
    common.name = requiredString(json, "name");
    common.isVisible = readBool(json, "isVisible", true);
    common.isLocked = readBool(json, "isLocked", false);
    common.opacity = readDouble(json, "opacity", 1.0);
    common.fillOpacity = readDouble(json, "fillOpacity", 1.0);
    common.blendMode = readBlendMode(json, "blendMode");
    if (const std::optional<std::string> name = readOptionalString(json, "extendedBlend"))
        common.extendedBlend = extendedBlendModeFromName(*name);
    const Json& transform = requiredMember(json, "transform", "a list");
    if (!transform.is_array()) typeError("layer", "transform", "a list");
    common.transform = matrix4FromList(transform);
    common.bounds = rectFromList(requiredMember(json, "bounds", "a list"));
    common.pivotNormalized = QPointF(readDouble(json, "pivotX", 0.5), readDouble(json, "pivotY", 0.5));
    common.effects = readEffects(json);
    common.clipToBelow = readBool(json, "clipToBelow", false);
    common.linkId = readOptionalString(json, "linkId");
    common.material = readMaterial(json);
    if (const Json* blending = member(json, "blending")) {
        if (!blending->is_object()) typeError("layer", "blending", "a map");
        common.blending = LayerBlending::fromJson(*blending);
    }
    // Every kind takes its animation; one without a motion stays the default.
    if (const Json* animation = member(json, "animation")) {
        const LayerAnimation read = LayerAnimation::fromJson(*animation);
        if (!read.isNone()) common.animation = read;
    }
    return common;
}

Json writeCommon(const EditorLayer& layer) {
    const LayerCommon& common = layer.common();
    Json json = Json::object();
    json["id"] = common.id;
    json["name"] = common.name;
    json["isVisible"] = common.isVisible;
    json["isLocked"] = common.isLocked;
    json["opacity"] = jsonDouble(common.opacity);
    if (common.fillOpacity != 1.0) json["fillOpacity"] = jsonDouble(common.fillOpacity);
    json["blendMode"] = blendModeIndex(common.blendMode);
    json["transform"] = matrix4ToList(common.transform);
    json["bounds"] = rectToList(layer.bounds());
    json["pivotX"] = jsonDouble(common.pivotNormalized.x());
    json["pivotY"] = jsonDouble(common.pivotNormalized.y());
    if (!common.effects.empty()) {
        Json effects = Json::array();
        for (const LayerEffect& effect : common.effects) effects.push_back(effect.toJson());
        json["effects"] = std::move(effects);
    }
    if (common.clipToBelow) json["clipToBelow"] = true;
    if (!common.animation.isNone()) json["animation"] = common.animation.toJson();
    if (common.linkId) json["linkId"] = *common.linkId;
    if (const WarpSpec* warp = layer.warp(); warp != nullptr && !warp->isIdentity()) json["warp"] = warp->toList();
    if (const TextWrap* wrap = layer.textWrap()) json["textWrap"] = wrap->toJson();
    if (const PuppetSpec* puppet = layer.puppet(); puppet != nullptr && !puppet->isIdentity())
        json["puppet"] = puppet->toList();
    if (const DistortQuad* quad = layer.distortQuad(); quad != nullptr && !quad->isIdentity())
        json["distortQuad"] = quad->toList();
    if (const PerspectiveWarpSpec* perspective = layer.perspectiveWarp();
        perspective != nullptr && !perspective->planes.empty())
        json["perspectiveWarp"] = perspective->toJson();
    if (common.material) json["material"] = common.material->toJson();
    if (common.extendedBlend) json["extendedBlend"] = std::string(extendedBlendModeName(*common.extendedBlend));
    if (Json blending = common.blending.toJson(); !blending.empty()) json["blending"] = std::move(blending);
    return json;
}

std::optional<WarpSpec> readWarp(const Json& json) {
    const Json* list = member(json, "warp");
    if (list == nullptr) return std::nullopt;
    if (!list->is_array()) typeError("layer", "warp", "a list");
    WarpSpec warp = WarpSpec::fromList(*list);
    if (warp.isIdentity()) return std::nullopt;
    return warp;
}

std::optional<PuppetSpec> readPuppet(const Json& json) {
    const Json* list = member(json, "puppet");
    if (list == nullptr) return std::nullopt;
    if (!list->is_array()) typeError("layer", "puppet", "a list");
    std::optional<PuppetSpec> puppet = PuppetSpec::fromList(*list);
    if (puppet && puppet->isIdentity()) return std::nullopt;
    return puppet;
}

std::optional<DistortQuad> readDistortQuad(const Json& json) {
    const Json* list = member(json, "distortQuad");
    if (list == nullptr) return std::nullopt;
    if (!list->is_array()) typeError("layer", "distortQuad", "a list");
    DistortQuad quad = DistortQuad::fromList(*list);
    if (quad.isIdentity()) return std::nullopt;
    return quad;
}

std::optional<PerspectiveWarpSpec> readPerspectiveWarp(const Json& json) {
    const Json* value = member(json, "perspectiveWarp");
    if (value == nullptr) return std::nullopt;
    std::optional<PerspectiveWarpSpec> spec = PerspectiveWarpSpec::fromJson(*value);
    if (spec && spec->planes.empty()) return std::nullopt;
    return spec;
}

CornerStyle readCornerStyle(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    return value == nullptr ? CornerStyle::round : cornerStyleFromJson(*value);
}

void writeCornerStyles(Json& json, CornerStyle topLeft, CornerStyle topRight, CornerStyle bottomLeft,
                       CornerStyle bottomRight) {
    const std::pair<const char*, CornerStyle> corners[] = {{"cornerStyleTopLeft", topLeft},
                                                           {"cornerStyleTopRight", topRight},
                                                           {"cornerStyleBottomLeft", bottomLeft},
                                                           {"cornerStyleBottomRight", bottomRight}};
    for (const auto& [key, style] : corners)
        if (style != CornerStyle::round) json[key] = std::string(cornerStyleName(style));
}

std::optional<FillStyle> readOptionalFill(const Json& json, std::string_view key) {
    const Json* map = member(json, key);
    if (map == nullptr) return std::nullopt;
    if (!map->is_object()) typeError("layer", key, "a map");
    return FillStyle::fromJson(*map);
}

bool isPlainEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string assetReference(std::string_view prefix, std::string_view id, std::string_view fileName) {
    if (!isPlainEntryName(fileName) || !isPlainEntryName(id))
        throw LayerStateError("layer: \"fileName\" must be a plain archive entry name");
    return std::string(prefix) + std::string(id) + "_" + std::string(fileName);
}

}  // namespace layer_codec

LayerJson layerToJson(const EditorLayer& layer) {
    const LayerKindCodec* codec = nullptr;
    for (const LayerKindCodec& candidate : layerKindCodecs())
        if (candidate.type == layer.kindName()) codec = &candidate;
    if (codec == nullptr) throw LayerUnsupportedError("Unknown layer type: " + std::string(layer.kindName()));
    LayerJson result{layer_codec::writeCommon(layer), {}};
    codec->write(layer, result.json, result.assets);
    return result;
}

LayerPtr layerFromJson(const Json& json, const AssetLoader& loadAsset) {
    LayerReadContext context;
    return layerFromJson(json, loadAsset, context);
}

LayerPtr layerFromJson(const Json& json, const AssetLoader& loadAsset, LayerReadContext& context) {
    const DepthGuard guard(context);
    LayerCommon common = layer_codec::readCommon(json);
    const std::string type = requiredString(json, "type");
    const LayerKindCodec* codec = codecForType(type);
    if (codec == nullptr) throw LayerUnsupportedError("Unknown layer type: " + type);
    LayerPtr layer = codec->read(json, std::move(common), loadAsset, context);
    // Kinds that take no wrap come back unchanged, which drops the member.
    if (const Json* wrapMember = member(json, "textWrap"))
        if (const std::optional<TextWrap> wrap = TextWrap::fromJson(*wrapMember)) layer = withTextWrap(layer, wrap);
    return layer;
}

std::vector<LayerPtr> readLayerList(const Json& list, const AssetLoader& loadAsset, LayerReadContext& context) {
    if (!list.is_array()) throw LayerTypeError("layers must be a list");
    std::vector<LayerPtr> layers;
    layers.reserve(list.size());
    for (const Json& entry : list) {
        try {
            layers.push_back(layerFromJson(entry, loadAsset, context));
        } catch (const LayerUnsupportedError& error) {
            ++context.skippedLayers;
            logWarning("project", std::string("Skipping unknown layer on load: ") + error.what());
        }
    }
    return layers;
}

}  // namespace vd
