// A group's bounds from its children, a frame's, and the group records' readers.
#include "layers/group/group_layer.h"
#include "layers/overlay/spotlight_layer.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// A spotlight layer serves as the child because these tests need only the common fields: bounds,
// transform and visibility.
LayerPtr child(const char* id, QRectF bounds, glm::dmat4 transform = glm::dmat4(1.0), bool visible = true) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    common.transform = transform;
    common.isVisible = visible;
    return std::make_shared<SpotlightLayer>(common, SpotlightFields{});
}

LayerCommon groupCommon() {
    LayerCommon common;
    common.id = "G";
    common.name = "Group";
    common.bounds = QRectF(0, 0, 500, 500);  // never used
    return common;
}

TEST(GroupLayer, BoundsUniteTheVisibleChildrenInTheGroupsSpace) {
    // The translation moves child "a" from (0, 0)-(10, 10) to (100, 50)-(110, 60).
    const glm::dmat4 moved = glm::translate(glm::dmat4(1.0), glm::dvec3(100, 50, 0));
    const GroupLayer group(groupCommon(), {child("a", QRectF(0, 0, 10, 10), moved), child("b", QRectF(-20, -20, 5, 5)),
                                           child("hidden", QRectF(0, 0, 900, 900), glm::dmat4(1.0), false),
                                           child("empty", QRectF(300, 300, 0, 0))});
    // The top left comes from "b" and the bottom right from the moved "a". The hidden child would
    // have stretched the result to 900, and the empty one to 300 had its position counted.
    EXPECT_EQ(group.bounds(), QRectF(QPointF(-20, -20), QPointF(110, 60)));
    EXPECT_EQ(group.rasterBounds(), group.bounds());
    // With no children, or with hidden ones alone, the result is a null rectangle and not the
    // group's own 500 x 500.
    EXPECT_EQ(GroupLayer(groupCommon(), {}).bounds(), QRectF());
    EXPECT_EQ(GroupLayer(groupCommon(), {child("h", QRectF(0, 0, 9, 9), glm::dmat4(1.0), false)}).rasterBounds(),
              QRectF());
}

TEST(GroupLayer, AFramesBoundsAreItsMaskChildsGrownByHalfItsBorder) {
    GroupFields frame;
    // In a frame the first child is the mask and alone sets the bounds, so the much larger content
    // has no effect.
    frame.isFrame = true;
    frame.frameBorder = FrameBorder{FrameBorderStyle::solid, 4, 0xFF000000u};
    const GroupLayer group(
        groupCommon(), {child("mask", QRectF(0, 0, 100, 50)), child("content", QRectF(-500, -500, 2000, 2000))}, frame);
    EXPECT_EQ(group.bounds(), QRectF(0, 0, 100, 50));
    // A border of 4 is centred on the mask's edge, so 2 lies outside on each side: 100 + 4 = 104
    // and 50 + 4 = 54. Only the raster bounds include it.
    EXPECT_EQ(group.rasterBounds(), QRectF(-2, -2, 104, 54));
    EXPECT_EQ(group.maskLayer()->id(), "mask");
    // The frame flag does not promise a mask, so callers have to expect null when there are no
    // children.
    EXPECT_EQ(GroupLayer(groupCommon(), {}, frame).maskLayer(), nullptr);
}

TEST(GroupRecords, ReadersFallBackInsteadOfFailing) {
    // A width of 0.5 is raised to 1, and 80 below is lowered to 50. A width of zero is not raised
    // but means no border at all, as does a width or colour given as text.
    EXPECT_EQ(FrameBorder::fromJson(Json::parse(R"({"style":"dashed","width":0.5,"color":4278190080})")),
              (FrameBorder{FrameBorderStyle::dashed, 1, 0xFF000000u}));
    EXPECT_EQ(FrameBorder::fromJson(Json::parse(R"({"width":80,"color":4294967295})"))->width, 50);
    for (const char* unusable :
         {R"({"width":0,"color":1})", R"({"width":"2","color":1})", R"({"width":2,"color":"1"})"})
        EXPECT_FALSE(FrameBorder::fromJson(Json::parse(unusable))) << unusable;
    // This colour has zero alpha, and it is written unchanged, without being made opaque.
    EXPECT_EQ((FrameBorder{FrameBorderStyle::solid, 2, 16777215}).toJson().dump(),
              R"({"style":"solid","width":2.0,"color":16777215})");

    // Each field is repaired on its own: 7.5 pairs round to 8, the text for curve gives the
    // default 0.55, the tilt of 90 is clamped to 45 and the unknown style becomes classic.
    const LaurelSpec laurel =
        *LaurelSpec::fromJson(Json::parse(R"({"leafPairs":7.5,"curve":"x","tilt":90,"style":"odd"})"));
    EXPECT_EQ(laurel.leafPairs, 8);
    EXPECT_EQ(laurel.curve, 0.55);
    EXPECT_EQ(laurel.tilt, 45);
    EXPECT_EQ(laurel.style, LaurelStyle::classic);

    // Only the two layer ids are essential here. A crop with three numbers, a flag given as text
    // and an asset of unknown kind are dropped one by one while the record survives.
    const SkyReplacementSpec sky = *SkyReplacementSpec::fromJson(
        Json::parse(R"({"skyLayerId":"s","foregroundLayerId":"f","skyCrop":[0,0,5],"skyFlipH":"true",)"
                    R"("contractExpand":-2.7,"skyAsset":{"kind":"moon","location":"x"}})"));
    EXPECT_FALSE(sky.skyCrop);
    EXPECT_FALSE(sky.skyFlipH);
    // The fraction is cut towards zero, so -2.7 gives -2; rounding or flooring would give -3.
    EXPECT_EQ(sky.contractExpand, -2);
    EXPECT_FALSE(sky.skyAsset);
    SkyReplacementSpec plain;
    plain.skyLayerId = "s";
    plain.foregroundLayerId = "f";
    EXPECT_EQ(plain.toJson().dump(), R"({"skyLayerId":"s","foregroundLayerId":"f"})");
    // An empty id counts as missing and refuses the whole record, as does an empty template id
    // below.
    EXPECT_FALSE(SkyReplacementSpec::fromJson(Json::parse(R"({"skyLayerId":"s","foregroundLayerId":""})")));

    EXPECT_FALSE(MockupInfo::fromJson(Json::parse(R"({"templateId":""})")));
    EXPECT_EQ(MockupInfo::fromJson(Json::parse(R"({"templateId":"t","rev":"2"})"))->rev, 0);
}

TEST(SpatialSceneData, RefusesTwoPlanesForOneLayer) {
    const auto plane = [](const char* id) {
        SpatialPlane p;
        p.layerId = id;
        return p;
    };
    EXPECT_NO_THROW(SpatialSceneData({}, {plane("a"), plane("b")}, QByteArray("png"), 1, 1));
    try {
        // The repeated "a" is not next to the first one, so comparing neighbours alone would miss
        // it.
        SpatialSceneData({}, {plane("a"), plane("b"), plane("a")}, QByteArray(), 0, 0);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Spatial plane layer ids must be unique");
    }
}

}  // namespace
}  // namespace vd
