// The surface mesh and displacement records of a smart object, the placement of its content, and
// deep walks going on into that content.
#include "layers/smart_object/smart_object_layer.h"

#include "layers/document/layer_tree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace vd {
namespace {

// A grid of cols by rows cells has one more vertex each way and two numbers per vertex. Values
// cycle from 0 to 48 in steps of 0.5, which a 32-bit float holds exactly, so a round trip can be
// compared for equality.
Json meshJson(int64_t cols, int64_t rows) {
    Json points = Json::array();
    for (int64_t i = 0; i < 2 * (cols + 1) * (rows + 1); ++i) points.push_back(static_cast<double>(i % 97) * 0.5);
    return Json::object({{"cols", cols}, {"rows", rows}, {"points", points}});
}

TEST(SurfaceMeshGrid, ReadRefusesOversizedGridsWrongCountsAndNonFinitePoints) {
    EXPECT_TRUE(SurfaceMeshGrid::fromJson(meshJson(255, 255)));  // 65,536 points
    // One more column makes 257 x 256 = 65,792 points, past the limit that 256 x 256 just meets.
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(meshJson(256, 255)));
    // A huge grid is refused before its list is looked at.
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(Json::parse(R"({"cols":4000000000,"rows":4000000000,"points":[]})")));
    Json real = meshJson(1, 1);
    // The value is whole but stored as a real number, and a cell count must be a JSON integer.
    real["cols"] = 1.0;
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(real));
    Json shortList = meshJson(1, 1);
    // A 1 x 1 grid needs 8 numbers; 7 remain.
    shortList["points"].erase(shortList["points"].size() - 1);
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(shortList));
    Json huge = meshJson(1, 1);
    huge["points"][3] = 1e300;  // finite as a double, not as a 32-bit point
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(huge));
    Json text = meshJson(1, 1);
    text["points"][0] = "0";
    EXPECT_FALSE(SurfaceMeshGrid::fromJson(text));
    // Eight is the right count for a 1 x 1 grid, so the infinity is what makes the constructor
    // throw. Reading JSON reports the same kind of fault with an empty optional.
    EXPECT_THROW(SurfaceMeshGrid(1, 1, std::vector<float>(8, std::numeric_limits<float>::infinity())),
                 std::invalid_argument);

    const auto mesh = SurfaceMeshGrid::fromJson(meshJson(2, 3));
    EXPECT_EQ(SurfaceMeshGrid::fromJson(mesh->toJson())->points(), mesh->points());
}

TEST(SurfaceMeshGrid, MappingAndEnvelope) {
    // Points run row by row as x,y pairs, here the four corners of the source rectangle.
    const SurfaceMeshGrid mesh(1, 1, {0, 0, 100, 0, 0, 100, 100, 100});
    const auto wide = mesh.mapped(QRectF(0, 0, 100, 100), QRectF(0, 0, 200, 50));
    // The scales are 200/100 = 2 across and 50/100 = 0.5 down, so (100, 100) lands on (200, 50).
    EXPECT_EQ(wide->points(), (std::vector<float>{0, 0, 200, 0, 0, 50, 200, 50}));
    EXPECT_EQ(wide->envelope(), QRectF(0, 0, 200, 50));
    // A source without width gives no scale to divide by, so the mesh comes back with its points
    // unchanged.
    EXPECT_TRUE(mesh.mapped(QRectF(0, 0, 0, 10), QRectF(0, 0, 5, 5))->equals(mesh));
}

TEST(DisplacementSpec, ReadNeedsACompleteMapAndScalesWithTheBounds) {
    // The loader covers three outcomes: an asset with bytes, one that exists but is empty, and one
    // that is missing.
    const DisplacementSpec::Loader loader = [](const std::string& ref) -> std::optional<QByteArray> {
        if (ref == "assets/map.png") return QByteArray("map");
        if (ref == "assets/empty.png") return QByteArray();
        return std::nullopt;
    };
    const auto read = [&](const char* text) { return DisplacementSpec::fromJson(Json::parse(text), loader); };
    const std::optional<DisplacementSpec> spec =
        read(R"({"assetRef":"assets/map.png","rect":[0,0,100,100],"strength":8})");
    ASSERT_TRUE(spec);
    // These texts differ from the good one by a single fault: zero strength, a rectangle without
    // width, a missing asset, an empty asset, and a rectangle of three numbers.
    for (const char* unusable : {R"({"assetRef":"assets/map.png","rect":[0,0,100,100],"strength":0})",
                                 R"({"assetRef":"assets/map.png","rect":[0,0,0,100],"strength":8})",
                                 R"({"assetRef":"assets/gone.png","rect":[0,0,100,100],"strength":8})",
                                 R"({"assetRef":"assets/empty.png","rect":[0,0,100,100],"strength":8})",
                                 R"({"assetRef":"assets/map.png","rect":[0,0,100],"strength":8})"})
        EXPECT_FALSE(read(unusable)) << unusable;
    const DisplacementSpec mapped = spec->mapped(QRectF(0, 0, 100, 100), QRectF(0, 0, 200, 50));
    // Strength follows the mean of the two scales: (2 + 0.5) / 2 = 1.25, and 8 x 1.25 = 10. A
    // geometric mean would have left it at 8.
    EXPECT_DOUBLE_EQ(mapped.strength(), 10.0);
    EXPECT_EQ(mapped.rect(), QRectF(0, 0, 200, 50));
    // The map's bytes stay as they are; the rectangle and the strength carry the change.
    EXPECT_EQ(mapped.bytes(), spec->bytes());
    // The caller chooses the asset path when writing, so it need not be the one that was read.
    EXPECT_EQ(spec->toJson("assets/L_displace.png").dump(),
              R"({"assetRef":"assets/L_displace.png","rect":[0.0,0.0,100.0,100.0],"strength":8.0})");
}

TEST(SmartObjectPlacement, CoverContainStretch) {
    // Here src is the part of the content that is used, and drawn is where it lands inside dst.
    struct Case {
        SmartObjectFit fit;
        QRectF dst;
        QSizeF content;
        QRectF src;
        QRectF drawn;
    };
    // Cover crops around the middle: 200 x 100 content in a square keeps x from 50 to 150. Contain
    // shrinks it by half to 100 x 50 and centres it, so y is 10 + (100 - 50) / 2 = 35. Content
    // without width has an empty source but still gets the whole box.
    const Case cases[] = {
        {SmartObjectFit::cover, QRectF(0, 0, 100, 100), QSizeF(200, 100), QRectF(50, 0, 100, 100),
         QRectF(0, 0, 100, 100)},
        {SmartObjectFit::cover, QRectF(0, 0, 100, 100), QSizeF(100, 200), QRectF(0, 50, 100, 100),
         QRectF(0, 0, 100, 100)},
        {SmartObjectFit::contain, QRectF(10, 10, 100, 100), QSizeF(200, 100), QRectF(0, 0, 200, 100),
         QRectF(10, 35, 100, 50)},
        {SmartObjectFit::stretch, QRectF(0, 0, 50, 80), QSizeF(10, 10), QRectF(0, 0, 10, 10), QRectF(0, 0, 50, 80)},
        {SmartObjectFit::cover, QRectF(0, 0, 50, 80), QSizeF(0, 100), QRectF(), QRectF(0, 0, 50, 80)},
    };
    for (const Case& c : cases) {
        const SmartObjectPlacement placement = smartObjectPlacement(c.dst, c.fit, c.content);
        EXPECT_EQ(placement.src, c.src);
        EXPECT_EQ(placement.dst, c.drawn);
    }
}

TEST(SmartObjectLayer, ChangingBoundsCarriesTheMeshAndDisplacement) {
    LayerCommon common;
    common.id = "S";
    common.name = "Smart";
    common.bounds = QRectF(0, 0, 100, 100);
    SmartObjectFields fields;
    // Mesh and displacement both start out filling the layer's bounds, which makes the scaling
    // below easy to follow.
    fields.surfaceMesh =
        std::make_shared<const SurfaceMeshGrid>(1, 1, std::vector<float>{0, 0, 100, 0, 0, 100, 100, 100});
    fields.displacement = DisplacementSpec(std::make_shared<const QByteArray>("m"), QRectF(0, 0, 100, 100), 4);
    const SmartObjectLayer layer(common, fields);
    common.bounds = QRectF(0, 0, 200, 50);
    const LayerPtr movedPtr = layer.copyWithCommon(common);
    // The pointer is kept in a variable because this reference would dangle if the copy were a
    // temporary.
    const auto& moved = static_cast<const SmartObjectLayer&>(*movedPtr);
    EXPECT_EQ(moved.surfaceMesh()->envelope(), QRectF(0, 0, 200, 50));
    // The scales are 2 and 0.5 again, so the strength is 4 x 1.25 = 5.
    EXPECT_DOUBLE_EQ(moved.displacement()->strength(), 5.0);
    common.name = "Renamed";
    // The bounds go back to the layer's own, so the name is the one difference in this copy.
    common.bounds = QRectF(0, 0, 100, 100);
    const LayerPtr renamedPtr = layer.copyWithCommon(common);
    const auto& renamed = static_cast<const SmartObjectLayer&>(*renamedPtr);
    // This compares shared pointers: with unchanged bounds the copy must share the same mesh
    // object, not hold an equal new one.
    EXPECT_EQ(renamed.fields().surfaceMesh, fields.surfaceMesh);
}

TEST(SmartObjectLayer, DeepWalksGoOnIntoItsContentAndShallowOnesDoNot) {
    // Builds a smart object whose source content is the given layers, so calls can be nested to
    // form a tree.
    const auto layer = [](const std::string& id, std::vector<LayerPtr> content) {
        LayerCommon common;
        common.id = id;
        SmartObjectFields fields;
        fields.source.content = std::move(content);
        return std::make_shared<SmartObjectLayer>(common, fields);
    };
    const std::vector<LayerPtr> tree{layer("outer", {layer("inner", {layer("innermost", {})}), layer("beside", {})})};
    const auto idsOf = [](const std::vector<LayerWalkRecord>& records) {
        std::vector<std::string> ids;
        for (const LayerWalkRecord& record : records) ids.push_back(record.layer->id());
        return ids;
    };
    // A layer comes before its content, and that content is finished before the next sibling:
    // "innermost" precedes "beside".
    EXPECT_EQ(idsOf(walkLayersDeep(tree)), (std::vector<std::string>{"outer", "inner", "innermost", "beside"}));
    // The shallow walk stops at the smart object, whose content is not visited.
    EXPECT_EQ(idsOf(walkLayers(tree)), std::vector<std::string>{"outer"});
}

}  // namespace
}  // namespace vd
