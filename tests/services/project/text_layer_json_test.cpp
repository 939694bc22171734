// The text layer's JSON: the written form with runs over UTF-16 offsets, and its index rules.
#include "core/json/layer_read_error.h"
#include "layers/text/text_layer.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// No text layer here refers to an asset, so an empty answer to every lookup is enough.
const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

// "Hi 👋 there": the emoji is two UTF-16 units, so "there" spans 6..11.
const char* const kText =
    R"({"id":"T1","name":"Title","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
    R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
    R"("bounds":[0.0,0.0,300.0,60.0],"pivotX":0.5,"pivotY":0.5,)"
    R"("type":"text","content":"Hi \ud83d\udc4b there","fontSize":32.0,"fontFamily":"Inter","fontWeight":700,)"
    R"("fillStyle":{"type":"solid","color":4278190080},"fontStyle":1,"textAlign":2,"hasFixedWidth":true,)"
    R"("ignoreWrap":true,"hasFixedHeight":false,"letterSpacing":0.5,"lineHeight":1.25,"strokeWidth":2.0,)"
    R"("strokeStyle":{"type":"solid","color":4294967295},"shadowOffsetX":1.0,"shadowOffsetY":2.0,)"
    R"("shadowBlurRadius":4.0,"shadowColor":2147483648,)"
    R"("textPath":{"anchors":[{"x":0.0,"y":0.0},{"x":100.0,"y":0.0}],"closed":false},)"
    R"("pathBaseline":2,"pathStartOffset":10.0,"flipPath":true,"underline":true,"slantDeg":-12.0,)"
    R"("runs":[{"s":6,"e":11,"fontWeight":900}]})";

// Replaces or adds members of the full text layer. It cannot remove one, which is why the tests
// below call erase where a member must be absent.
Json textWith(const Json& extra) {
    Json json = Json::parse(kText);
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// Unchecked cast that needs a layer of type "text". The reference ends with the layer, so a result
// kept beyond the statement has to be copied or its LayerPtr held.
const TextLayerFields& fieldsOf(const LayerPtr& layer) {
    return static_cast<const TextLayer&>(*layer).fields();
}

TEST(TextLayerJson, WrittenFormReadsBackIdentical) {
    const LayerPtr layer = layerFromJson(Json::parse(kText), kNoAssets);
    const TextLayerFields& f = fieldsOf(layer);
    // Counted in UTF-16 units: "Hi " is 3, the emoji's surrogate pair 2 and " there" 6, which
    // makes 11.
    EXPECT_EQ(f.content.size(), 11);
    ASSERT_EQ(f.runs.size(), 1u);
    // A run's end is exclusive, so its length is e - s: 11 - 6 = 5 units starting at 6, which
    // selects "there".
    EXPECT_EQ(f.content.mid(f.runs[0].s, f.runs[0].e - f.runs[0].s), QString("there"));
    EXPECT_EQ(f.textAlign, TextAlign::center);
    EXPECT_EQ(layerToJson(*layer).json.dump(), Json::parse(kText).dump());
    EXPECT_TRUE(layerFromJson(layerToJson(*layer).json, kNoAssets)->equals(*layer));
}

TEST(TextLayerJson, IndexAndLenientRules) {
    // Out-of-range indexes for these two members throw, while the members checked after them are
    // repaired to a usable value.
    EXPECT_THROW(layerFromJson(textWith({{"fontStyle", 2}}), kNoAssets), LayerIndexError);
    EXPECT_THROW(layerFromJson(textWith({{"textAlign", 6}}), kNoAssets), LayerIndexError);
    // 450 is not one of the named weights and reads as Normal. The base text has 700, so the
    // result cannot be a leftover.
    EXPECT_EQ(fieldsOf(layerFromJson(textWith({{"fontWeight", 450}}), kNoAssets)).fontWeight, QFont::Normal);
    // A line height of 1 is treated as not set at all, whereas the 1.25 in the base text is kept.
    EXPECT_FALSE(fieldsOf(layerFromJson(textWith({{"lineHeight", 1}}), kNoAssets)).lineHeight);
    EXPECT_EQ(fieldsOf(layerFromJson(textWith({{"pathBaseline", 7}}), kNoAssets)).pathBaseline, PathBaseline::below);
    // Clamped to the upper limit of 30.
    EXPECT_EQ(fieldsOf(layerFromJson(textWith({{"slantDeg", 50}}), kNoAssets)).slantDeg, 30.0);
    // Path settings read without a path are written back rather than lost.
    Json noPath = textWith({{"pathBaseline", 1}, {"flipPath", true}});
    noPath.erase("textPath");
    noPath.erase("pathStartOffset");
    const LayerPtr pathless = layerFromJson(noPath, kNoAssets);
    const Json rewritten = layerToJson(*pathless).json;
    EXPECT_EQ(rewritten["pathBaseline"], 1);
    // The start offset was erased from the input, and the writer must not invent a default for it.
    EXPECT_FALSE(rewritten.contains("pathStartOffset"));
    EXPECT_TRUE(layerFromJson(rewritten, kNoAssets)->equals(*pathless));
    // Runs beyond the text are cut to it.
    const TextLayerFields cut =
        fieldsOf(layerFromJson(textWith({{"runs", Json::parse(R"([{"s":8,"e":400,"underline":true}])")}}), kNoAssets));
    // The run 8 to 400 becomes 8 to 11 and covers "ere"; it is shortened, not dropped.
    ASSERT_EQ(cut.runs.size(), 1u);
    EXPECT_EQ(cut.runs[0].e, 11);
    // Parses the full text afresh for each key, so exactly one required member is missing each
    // time and the failure message names it.
    for (const char* key : {"content", "fontSize", "fillStyle"}) {
        Json json = Json::parse(kText);
        json.erase(key);
        EXPECT_THROW(layerFromJson(json, kNoAssets), LayerTypeError) << key;
    }
}

}  // namespace
}  // namespace vd
