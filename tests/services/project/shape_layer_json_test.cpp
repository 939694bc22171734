// The shape layer's JSON: the written form, the older forms it still reads, and its clamps.
#include "framework/logging/log_capture.h"
#include "core/json/layer_read_error.h"
#include "layers/shape_layer/shape_layer.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Every lookup comes back empty, so a layer read through this loader cannot get any asset bytes.
const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

// Builds a minimal shape layer and then assigns each member of extra over it, so a key present in
// both takes the value from extra. The base has no "shapeType" on purpose: the test that passes an
// empty object relies on its absence.
Json shape(const Json& extra) {
    Json json = Json::parse(R"({"id":"S1","name":"Badge","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
                                "bounds":[0,0,100,50],"type":"shape"})");
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// The cast is unchecked, so it holds only for layers read from JSON whose type is "shape". The
// reference points into the layer; callers that keep the fields past the statement copy them into
// a value.
const ShapeLayerFields& fieldsOf(const LayerPtr& layer) {
    return static_cast<const ShapeLayer&>(*layer).fields();
}

TEST(ShapeLayerJson, WrittenFormReadsBackIdentical) {
    const char* const text =
        R"({"id":"S1","name":"Badge","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
        R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
        R"("bounds":[10.0,20.0,100.0,50.0],"pivotX":0.5,"pivotY":0.5,)"
        R"("distortQuad":[0.0,0.0,110.0,20.0,110.0,70.0,10.0,60.0],)"
        R"("material":{"type":"solid","presetId":"","opacity":1.0,"color":4281558681,"roughness":0.5},)"
        R"("type":"shape","shapeType":"star","fillStyle":{"type":"solid","color":4294901760},)"
        R"("strokeWidth":3.5,"cornerTopLeft":4.0,"cornerTopRight":0.0,"cornerBottomLeft":0.0,)"
        R"("cornerBottomRight":2.0,"isCornerRadiusLinked":false,"cornerStyleTopRight":"chamfer",)"
        R"("skewX":-12.5,"starPoints":7,"starInnerRatio":0.4,"starOuterRounding":0.2,)"
        R"("starInnerRounding":0.1,"isStarRoundingLinked":false})";
    const LayerPtr layer = layerFromJson(Json::parse(text), kNoAssets);
    EXPECT_EQ(fieldsOf(layer).cornerStyleTopRight, CornerStyle::chamfer);
    ASSERT_NE(layer->distortQuad(), nullptr);
    EXPECT_TRUE(layer->common().material);
    const Json written = layerToJson(*layer).json;
    // Comparing dumps is stricter than comparing Json values, because the library treats 1 and 1.0
    // as equal while their text differs. Parsing the literal first removes differences of mere
    // formatting.
    EXPECT_EQ(written.dump(), Json::parse(text).dump());
    EXPECT_TRUE(layerFromJson(written, kNoAssets)->equals(*layer));
}

TEST(ShapeLayerJson, OlderFormsAndUnknownNames) {
    LogCapture log;
    // An old "line" becomes a rectangle whose fill moves to the stroke: the solid color 7 ends up
    // in strokeStyle and fillStyle is left unset.
    const LayerPtr line =
        layerFromJson(shape({{"shapeType", "line"}, {"fillStyle", {{"type", "solid"}, {"color", 7}}}}), kNoAssets);
    EXPECT_EQ(fieldsOf(line).shapeType, ShapeType::rectangle);
    EXPECT_FALSE(fieldsOf(line).fillStyle);
    EXPECT_EQ(fieldsOf(line).strokeStyle, FillStyle(SolidFill{7u}));
    EXPECT_TRUE(log.contains("[migration] shape layer \"Badge\" (id=S1) line \u2192 rectangle stroke-only"));
    // With no fill to move, the converted line gets a default solid stroke.
    EXPECT_EQ(fieldsOf(layerFromJson(shape({{"shapeType", "line"}}), kNoAssets)).strokeStyle,
              FillStyle(SolidFill{0xFFCDD6F4u}));

    // Drops the migration messages logged above, so the empty check below covers just the unknown
    // shape name, which falls back to a rectangle silently.
    log.clear();
    EXPECT_EQ(fieldsOf(layerFromJson(shape({{"shapeType", "hexagon"}}), kNoAssets)).shapeType, ShapeType::rectangle);
    EXPECT_TRUE(log.lines().empty());

    // The single older rounding value, 0.25, is spread over both the outer and the inner rounding.
    const ShapeLayerFields star =
        fieldsOf(layerFromJson(shape({{"shapeType", "star"}, {"starCornerRounding", 0.25}}), kNoAssets));
    EXPECT_EQ(star.starOuterRounding, 0.25);
    EXPECT_EQ(star.starInnerRounding, 0.25);
    // Corner styles are written as names such as "chamfer"; the number 3 is not one, so it reads
    // as round instead of failing.
    EXPECT_EQ(fieldsOf(layerFromJson(shape({{"shapeType", "ellipse"}, {"cornerStyleTopLeft", 3}}), kNoAssets))
                  .cornerStyleTopLeft,
              CornerStyle::round);
    // A missing "shapeType" throws, unlike an unknown one, which is replaced.
    EXPECT_THROW(layerFromJson(shape({}), kNoAssets), LayerTypeError);
}

TEST(ShapeLayerJson, ValuesAreClampedOnRead) {
    // One value lies past each tested limit: 9000000000, too large for 32 bits, ends at 20 points,
    // a skew of 90 at 45, and a ratio of -1 at 0.
    const ShapeLayerFields f = fieldsOf(layerFromJson(
        shape({{"shapeType", "star"}, {"starPoints", 9000000000LL}, {"skewX", 90}, {"starInnerRatio", -1}}),
        kNoAssets));
    EXPECT_EQ(f.starPoints, 20);
    EXPECT_EQ(f.skewX, 45.0);
    EXPECT_EQ(f.starInnerRatio, 0.0);
    // Every own field can be changed in a copy, and the copy is clamped again.
    ShapeLayerFields changed = f;
    changed.shapeType = ShapeType::ellipse;
    // Below the lower limit this time: copyWith must turn 1 into 3, which shows that clamping is
    // not confined to the JSON reader.
    changed.starPoints = 1;
    const ShapeLayer layer(LayerCommon{}, f);
    EXPECT_EQ(layer.copyWith(changed)->fields().starPoints, 3);
    EXPECT_EQ(layer.copyWith(changed)->fields().shapeType, ShapeType::ellipse);
}

}  // namespace
}  // namespace vd
