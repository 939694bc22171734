// Spatial scenes: plane projection, contact shadow placement, and a scene painted with a shadow.
#include "compositor_test_support.h"
#include "engine/compositor/spatial_scene_painter.h"
#include "layers/group/spatial_scene.h"
#include "engine/spatial/spatial_projection.h"
#include "engine/spatial/spatial_shadow_placement.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::solid;

SpatialPlane planeOf(const std::string& id, double z, SpatialPlaneRole role = SpatialPlaneRole::content) {
    SpatialPlane plane;
    plane.layerId = id;
    plane.z = z;
    plane.role = role;
    return plane;
}

std::shared_ptr<const GroupLayer> scene(std::vector<LayerPtr> children, std::vector<SpatialPlane> planes,
                                        SpatialCamera camera, std::optional<SpatialStudioSettings> studio) {
    GroupFields fields;
    fields.spatialScene = SpatialSceneData(camera, std::move(planes), {}, 0, 0, std::nullopt, studio);
    return std::static_pointer_cast<const GroupLayer>(test::group("scene", std::move(children), [](LayerCommon&) {}, fields));
}

TEST(SpatialSceneTest, PlacesTheShadowAwayFromTheLight) {
    SpatialStudioSettings studio;
    studio.shadowsEnabled = true;
    studio.lightAngleDegrees = 90;
    studio.shadowSoftness = 0.5;
    studio.shadowStrength = 0.7;
    const std::vector<SpatialPlane> planes{planeOf("back", 0), planeOf("front", 0.5)};
    const auto placement = spatial_shadow::placementFor(planes[1], planes, QRectF(0, 0, 1000, 800), studio);
    ASSERT_TRUE(placement);
    EXPECT_NEAR(placement->offset.x(), 0, 1e-9);
    EXPECT_NEAR(placement->offset.y(), -24, 1e-9);
    EXPECT_NEAR(placement->blurSigma, 6, 1e-9);
    EXPECT_EQ(placement->opacity, 0.7);
    EXPECT_EQ(placement->receiverLayerId, "back");
    EXPECT_FALSE(spatial_shadow::placementFor(planes[0], planes, QRectF(0, 0, 1000, 800), studio)) << "nothing behind";
    const std::vector<SpatialPlane> far{planeOf("back", -1), planeOf("front", 2)};
    const auto wide = spatial_shadow::placementFor(far[1], far, QRectF(0, 0, 1000, 800), studio);
    EXPECT_NEAR(wide->offset.y(), -96, 1e-9) << "a gap of 3 counts as 2 for the offset";
    EXPECT_NEAR(wide->blurSigma, 12, 1e-9) << "and as 1 for the blur";
}

TEST(SpatialSceneTest, DepthScalesAboutTheVanishingPoint) {
    SpatialCamera camera{0.5, 0.5, 1};
    const QRectF rect(0, 0, 100, 100);
    const glm::dmat4 near = spatial_projection::depthProjection(camera, rect, 1);
    const glm::dmat4 far = spatial_projection::depthProjection(camera, rect, -1);
    EXPECT_NEAR(near[0][0], 4, 1e-12);
    EXPECT_NEAR(far[0][0], 4.0 / 7, 1e-12);
    EXPECT_NEAR(near[3][0], 50 - 4 * 50, 1e-9) << "the vanishing point stays put";
    camera.perspective = 0;
    EXPECT_EQ(spatial_projection::depthProjection(camera, rect, 1), glm::dmat4(1.0));
}

TEST(SpatialSceneTest, OnlyChildrenWithPlanesAreDrawnBackToFront) {
    const LayerPtr back = solid("back", QRectF(0, 0, 20, 20), 0xFF0000FFu);
    const LayerPtr front = solid("front", QRectF(5, 5, 10, 10), 0xFFFF0000u);
    const LayerPtr loose = solid("loose", QRectF(0, 0, 20, 20), 0xFF00FF00u);
    // Listed front first: depth decides the order.
    const auto group = scene({front, back, loose}, {planeOf("front", 0.5), planeOf("back", 0, SpatialPlaneRole::background)},
                             SpatialCamera{0.5, 0.5, 0}, std::nullopt);
    const std::vector<LayerPtr> projected = projectedSpatialChildren(*group);
    ASSERT_EQ(projected.size(), 2u);
    EXPECT_EQ(projected[0]->id(), "back");
    const QImage out = test::composite({group}, QSize(20, 20));
    EXPECT_EQ(out.pixelColor(10, 10).rgba(), 0xFFFF0000u);
    EXPECT_EQ(out.pixelColor(1, 1).rgba(), 0xFF0000FFu) << "the child without a plane is not drawn";
}

TEST(SpatialSceneTest, AShadowLiesBetweenTheCasterAndThePlaneBehind) {
    SpatialStudioSettings studio;
    studio.shadowsEnabled = true;
    studio.lightAngleDegrees = 270;  // light from above: the shadow falls downwards
    studio.shadowSoftness = 0;
    studio.shadowStrength = 1;
    const LayerPtr back = solid("back", QRectF(0, 0, 100, 100), 0xFFFFFFFFu);
    const LayerPtr front = solid("front", QRectF(30, 30, 40, 40), 0xFFFF0000u);
    const auto group = scene({back, front}, {planeOf("back", 0, SpatialPlaneRole::background), planeOf("front", 1)},
                             SpatialCamera{0.5, 0.5, 0}, studio);
    const QImage out = test::composite({group}, QSize(100, 100));
    // Offset 0.06 x gap 1 x 100 = 6 units down.
    EXPECT_EQ(out.pixelColor(50, 50).rgba(), 0xFFFF0000u) << "the caster over its shadow";
    EXPECT_EQ(out.pixelColor(50, 73).rgba(), 0xFF000000u) << "the shadow below the caster";
    EXPECT_EQ(out.pixelColor(50, 80).rgba(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vd
