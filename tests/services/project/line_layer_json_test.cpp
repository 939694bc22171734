// The line layer: bounds from its geometry, its JSON and the older cap size.
#include "layers/line/line_layer.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

// Reads line layers from JSON and checks the bounds they compute, the text they write and how
// older or incomplete keys are taken. A helper lays keys over a plain horizontal line of length
// 100, and another reaches the line's own fields. The loader has nothing to offer, as a line names
// no assets.
const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

// The bounds given here are 1 x 1 and do not survive the read, because the layer works out its
// own.
Json line(const Json& extra) {
    Json json = Json::parse(R"({"id":"N1","name":"Arrow","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
                                "bounds":[0,0,1,1],"type":"line","startX":0,"startY":0,"endX":100,"endY":0})");
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// Returns a reference into the layer, valid only while the layer lives. Given a temporary, use it
// within the same statement or copy the result.
const LineLayerFields& fieldsOf(const LayerPtr& layer) {
    return static_cast<const LineLayer&>(*layer).fields();
}

TEST(LineLayer, BoundsComeFromTheGeometryAndCaps) {
    const LayerPtr plain = layerFromJson(line({}), kNoAssets);
    EXPECT_EQ(plain->bounds(), QRectF(QPointF(-4, -4), QPointF(104, 4)));
    const LayerPtr capped = layerFromJson(line({{"endCap", "openV"}}), kNoAssets);
    // sqrt(320) is the diagonal of 16 by 8, about 17.89, so the margin is about 21.89. It applies
    // on both sides although only the end has a cap.
    const double margin = 2 + std::sqrt(320.0) + 2;
    EXPECT_DOUBLE_EQ(capped->bounds().left(), -margin);
    EXPECT_DOUBLE_EQ(capped->bounds().right(), 100 + margin);
}

TEST(LineLayerJson, WrittenFormReadsBackIdentical) {
    // The bounds must match the geometry for the texts to agree. The margin is 23, or 2 + 19 + 2
    // with 19 half the start cap's length of 38. Across, 100 + 2 * 23 = 146; down, the control
    // point at 40 gives 40 + 2 * 23 = 86.
    const char* const text =
        R"({"id":"N1","name":"Arrow","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
        R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
        R"("bounds":[-23.0,-23.0,146.0,86.0],"pivotX":0.5,"pivotY":0.5,)"
        R"("type":"line","startX":0.0,"startY":0.0,"endX":100.0,"endY":0.0,"controlX":50.0,"controlY":40.0,)"
        R"("strokeStyle":{"type":"solid","color":4293609303},"strokeWidth":4.0,"startCap":"dot",)"
        R"("endCap":"square","startCapLength":38.0,"startCapWidth":16.0,"endCapLength":16.0,"endCapWidth":16.0,)"
        R"("taper":0.5,"dashLength":6.0,"dashGap":3.5})";
    const LayerPtr layer = layerFromJson(Json::parse(text), kNoAssets);
    EXPECT_EQ(layerToJson(*layer).json.dump(), Json::parse(text).dump());
    EXPECT_TRUE(layerFromJson(layerToJson(*layer).json, kNoAssets)->equals(*layer));
}

TEST(LineLayerJson, OlderAndPartialKeys) {
    // The single older size of 10 fills each cap measure not given by its own key, so only the
    // start length is 20. The fields are copied because the layer is a temporary.
    const LineLayerFields sized = fieldsOf(layerFromJson(line({{"capSize", 10}, {"startCapLength", 20}}), kNoAssets));
    EXPECT_EQ(sized.startCapLength, 20);
    EXPECT_EQ(sized.startCapWidth, 10);
    EXPECT_EQ(sized.endCapLength, 10);
    EXPECT_EQ(sized.endCapWidth, 10);
    // A control point needs both coordinates and a dash both its length and gap; half a pair is
    // ignored.
    EXPECT_FALSE(fieldsOf(layerFromJson(line({{"controlX", 5}}), kNoAssets)).controlPoint);
    EXPECT_FALSE(fieldsOf(layerFromJson(line({{"dashLength", 5}}), kNoAssets)).dash);
    // An unknown cap name reads as no cap instead of failing the layer.
    EXPECT_EQ(fieldsOf(layerFromJson(line({{"startCap", "arrowhead"}}), kNoAssets)).startCap, ArrowCap::none);
    EXPECT_EQ(fieldsOf(layerFromJson(line({}), kNoAssets)).strokeStyle, FillStyle(SolidFill{0xFFEB5757u}));
    // A taper that does not draw is still kept through a save.
    const LayerPtr negative = layerFromJson(line({{"taper", -0.5}}), kNoAssets);
    EXPECT_TRUE(layerFromJson(layerToJson(*negative).json, kNoAssets)->equals(*negative));
    Json noEnd = line({});
    noEnd.erase("endY");
    EXPECT_THROW(layerFromJson(noEnd, kNoAssets), std::invalid_argument);
}

}  // namespace
}  // namespace vd
