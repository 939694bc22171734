// The path layer: bounds from the path, its JSON and the lenient fill rule.
#include "layers/path/path_layer.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

const char* const kPath =
    R"({"id":"P1","name":"Blob","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
    R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
    R"("bounds":[-3.0,-3.0,106.0,56.0],"pivotX":0.5,"pivotY":0.5,)"
    R"("type":"path","path":{"anchors":[{"x":0.0,"y":0.0},{"x":100.0,"y":0.0,"inX":90.0,"inY":-0.0},)"
    R"({"x":50.0,"y":50.0,"mirror":false}],"closed":true},)"
    R"("holes":[{"anchors":[{"x":40.0,"y":10.0},{"x":60.0,"y":10.0},{"x":50.0,"y":20.0}],"closed":true}],)"
    R"("nonZeroFill":true,"strokeStyle":{"type":"solid","color":4278190080},"strokeWidth":2.0,)"
    R"("fillStyle":{"type":"solid","color":4294901760},"startCap":"none","endCap":"triangle",)"
    R"("startCapLength":16.0,"startCapWidth":16.0,"endCapLength":16.0,"endCapWidth":16.0,)"
    R"("dashLength":4.0,"dashGap":2.0})";

TEST(PathLayerJson, WrittenFormReadsBackIdentical) {
    const LayerPtr layer = layerFromJson(Json::parse(kPath), kNoAssets);
    const PathLayerFields& f = static_cast<const PathLayer&>(*layer).fields();
    EXPECT_EQ(f.holes.size(), 1u);
    // A closed path has no caps to reach beyond it: half the stroke and 2.
    EXPECT_EQ(layer->bounds(), QRectF(-3, -3, 106, 56));
    Json expected = Json::parse(kPath);
    expected["path"]["anchors"][1]["inY"] = 0.0;  // -0.0 is written as 0.0
    EXPECT_EQ(layerToJson(*layer).json.dump(), expected.dump());
    EXPECT_TRUE(layerFromJson(layerToJson(*layer).json, kNoAssets)->equals(*layer));
}

TEST(PathLayerJson, LenientKeysAndBounds) {
    Json text = Json::parse(kPath);
    text["nonZeroFill"] = "yes";
    text["path"]["closed"] = false;
    text.erase("dashGap");
    const LayerPtr layer = layerFromJson(text, kNoAssets);
    const PathLayerFields& f = static_cast<const PathLayer&>(*layer).fields();
    EXPECT_FALSE(f.nonZeroFill);
    EXPECT_FALSE(f.dash);
    // Open now: the triangle end cap reaches sqrt(16² + 8²) further.
    EXPECT_GT(layer->bounds().width(), 106.0 + 2 * 17.8);

    PathLayerFields point;
    point.path.anchors = {PathAnchor{QPointF(10, 20)}};
    EXPECT_EQ(PathLayer::computeBounds(point), QRectF(9.5 - 3, 19.5 - 3, 7, 7));
    EXPECT_EQ(PathLayer::computeBounds(PathLayerFields{}), QRectF());
    text.erase("path");
    EXPECT_THROW(layerFromJson(text, kNoAssets), std::invalid_argument);
}

}  // namespace
}  // namespace vd
