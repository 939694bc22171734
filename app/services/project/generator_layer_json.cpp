/*
 * Reads and writes the generator layer: its recipe, four corner radii, mask and deformations. The
 * recipe parses and writes itself, and the mask goes through the shared mask codec, which may use
 * archive entries. A recipe that is not supported only causes a warning, and the layer is built
 * all the same.
 */
#include "services/project/generator_layer_json.h"

#include "framework/logging/log.h"
#include "framework/values/json_number.h"
#include "layers/generator/generator_layer.h"
#include "core/json/layer_json_fields.h"
#include "services/project/layer_mask_json.h"

#include <nlohmann/json.hpp>

namespace vd {

using namespace layer_json;

LayerPtr generatorLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                                LayerReadContext& context) {
    const Json* recipeJson = member(json, "recipe");
    if (recipeJson != nullptr && !recipeJson->is_object()) typeError("generator", "recipe", "a map");
    // A missing recipe is parsed as an empty map, which leaves its content to the recipe's own
    // defaults; a value of another type has already thrown.
    GeneratorRecipe recipe = GeneratorRecipe::fromJson(recipeJson != nullptr ? *recipeJson : Json::object());
    // Kept and written back as it was, so a project saved here loses nothing a newer version wrote.
    if (!recipe.isSupported()) logWarning("project", "Unknown generator recipe in layer " + common.id);
    GeneratorCorners corners;
    corners.topLeft = readDouble(json, "cornerTopLeft", 0);
    corners.topRight = readDouble(json, "cornerTopRight", 0);
    corners.bottomLeft = readDouble(json, "cornerBottomLeft", 0);
    corners.bottomRight = readDouble(json, "cornerBottomRight", 0);
    // The link flag does not even out the radii on reading: a file with only "cornerTopLeft" at 12
    // gives 12, 0, 0, 0 and still counts as linked.
    corners.isLinked = readBool(json, "isCornerRadiusLinked", true);
    std::optional<LayerMask> mask = layer_codec::readMask(json, loadAsset, context);
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    // This moves common away, so the warning that uses its id has to come earlier.
    return std::make_shared<GeneratorLayer>(std::move(common), std::move(recipe), corners, std::move(mask),
                                            std::move(deformations));
}

void generatorLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    const auto& generator = static_cast<const GeneratorLayer&>(layer);
    const GeneratorCorners& c = generator.corners();
    json["type"] = std::string(GeneratorLayer::kind);
    json["recipe"] = generator.recipe().toJson();
    json["cornerTopLeft"] = jsonDouble(c.topLeft);
    json["cornerTopRight"] = jsonDouble(c.topRight);
    json["cornerBottomLeft"] = jsonDouble(c.bottomLeft);
    json["cornerBottomRight"] = jsonDouble(c.bottomRight);
    json["isCornerRadiusLinked"] = c.isLinked;
    layer_codec::writeMask(generator.mask(), generator.id(), json, assets);
}

}  // namespace vd
