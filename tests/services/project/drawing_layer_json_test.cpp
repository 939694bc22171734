// The drawing layer: its JSON with pen strokes, and the material it keeps through copies.
#include "layers/drawing/drawing_layer.h"
#include "core/json/layer_read_error.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Drives a drawing layer from JSON to a value and back, and through copies, to pin what must
// survive each step. One full sample text is parsed fresh in each test, and a helper lays changed
// keys over its first stroke to reach the failure cases. The loader answers nullopt for every
// reference, which is enough because this JSON names no assets.
const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

// Numbers that the writer emits as doubles must stay spelled with a decimal point here, because
// the round trip compares dumped text and 1 dumps differently from 1.0.
const char* const kDrawing =
    R"({"id":"D1","name":"Ink","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
    R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
    R"("bounds":[0.0,0.0,200.0,100.0],"pivotX":0.5,"pivotY":0.5,)"
    R"("material":{"type":"solid","presetId":"","opacity":1.0,"color":4281558681,"roughness":0.5},)"
    R"("type":"drawing","strokes":[{"points":[[1.0,2.0],[3.5,4.0]],"fillStyle":{"type":"solid","color":4278190335},)"
    R"("strokeWidth":6.0,"smoothing":0.5,"streamline":0.5,"thinning":0.5,"pressureSensitive":true,)"
    R"("opacity":1.0,"blendMode":24,"taperStart":false,"taperEnd":true,"pressures":[0.25,0.75]}]})";

// Replaces or adds keys in the first stroke only; it cannot remove one, so tests for a missing key
// erase it themselves.
Json strokeWith(const Json& extra) {
    Json json = Json::parse(kDrawing);
    for (const auto& [key, value] : extra.items()) json["strokes"][0][key] = value;
    return json;
}

TEST(DrawingLayerJson, WrittenFormReadsBackIdentical) {
    const Json text = Json::parse(kDrawing);
    const LayerPtr layer = layerFromJson(text, kNoAssets);
    const auto& drawing = static_cast<const DrawingLayer&>(*layer);
    ASSERT_EQ(drawing.strokes().size(), 1u);
    EXPECT_EQ(drawing.strokes()[0].blendMode, BlendMode::multiply);
    // Comparing dumps is stricter than comparing Json values, where 1 and 1.0 count as equal.
    EXPECT_EQ(layerToJson(*layer).json.dump(), text.dump());
    EXPECT_TRUE(layerFromJson(layerToJson(*layer).json, kNoAssets)->equals(*layer));
}

TEST(DrawingLayerJson, StrokeRules) {
    // 28 is the last blend mode index, so 29 is the first one refused.
    EXPECT_THROW(layerFromJson(strokeWith({{"blendMode", 29}}), kNoAssets), LayerIndexError);
    // A shape of the wrong type is dropped and the stroke still reads, unlike a bad blend mode,
    // which fails the layer.
    const LayerPtr noNib = layerFromJson(strokeWith({{"shape", 5}}), kNoAssets);
    EXPECT_FALSE(static_cast<const DrawingLayer&>(*noNib).strokes()[0].shape);
    Json noStrokes = Json::parse(kDrawing);
    noStrokes.erase("strokes");
    EXPECT_THROW(layerFromJson(noStrokes, kNoAssets), LayerTypeError);
    Json badEntry = Json::parse(kDrawing);
    badEntry["strokes"] = Json::array({1});
    EXPECT_THROW(layerFromJson(badEntry, kNoAssets), LayerTypeError);
}

TEST(DrawingLayer, MaterialAndDeformationsGivenToACopyAreKept) {
    const LayerPtr layer = layerFromJson(Json::parse(kDrawing), kNoAssets);
    // Material is never accepted and then dropped: a copy without it, then with it again.
    const LayerPtr bare = layer->copyWithCommon(layer->common().copyWith(
        {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, false, /*clearMaterial=*/true));
    // The arguments of copyWith are positional, so a parameter added ahead of the material shifts
    // both calls in this test.
    EXPECT_FALSE(bare->common().material);
    const LayerPtr again = bare->copyWithCommon(
        bare->common().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, layer->common().material));
    EXPECT_TRUE(again->equals(*layer));
    EXPECT_TRUE(layerToJson(*again).json.contains("material"));

    const DistortQuad quad = DistortQuad::fromList(Json::parse("[0,0,210,0,200,100,0,90]"));
    // The nullopt arguments leave the strokes and other values as they are; only the quad is
    // replaced.
    const auto drawing = static_cast<const DrawingLayer&>(*layer).copyWith(std::nullopt, std::nullopt, quad);
    ASSERT_NE(drawing->distortQuad(), nullptr);
    EXPECT_EQ(*drawing->distortQuad(), quad);
    // Bounds are carried over, not derived from strokes: with no strokes left the layer still
    // measures 200 x 100.
    EXPECT_EQ(drawing->copyWith(std::vector<Stroke>{})->bounds(), layer->bounds());
}

}  // namespace
}  // namespace vd
