// Camera framing, focus and viewport gestures: axes, aspect framing, projection and rays, the
// focus helpers and ring, and each gesture's worked values.
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/camera/showcase_framing.h"
#include "services/showcase/camera/showcase_view_gestures.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace vd {
namespace {

// Compares each component on its own, so a failure names the axis that is off.
void expectNear(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(ShowcaseFraming, OrbitCameraAxesAndPan) {
    // An empty argument to copyWith keeps the field's default. Yaw 90 at distance 1 puts the
    // camera on +X looking along -X, and forward cross up then gives a right axis of -Z.
    const ShowcaseCamera side =
        showcaseOrbitCamera({0, 0, 0}, ShowcaseOrbitKey{}.copyWith({}, 90.0, 0.0, {}, 1.0), 0.5625);
    expectNear(side.position, {1, 0, 0});
    const ShowcaseCameraBasis basis = *showcaseCameraBasis(side);
    expectNear(basis.right, {0, 0, -1});
    expectNear(basis.up, {0, 1, 0});

    // Looking straight down, the view is parallel to world up and their cross product vanishes, so
    // the basis needs another source for its right axis.
    const ShowcaseCamera above = showcaseOrbitCamera({0, 0, 0}, ShowcaseOrbitKey{}.copyWith({}, 0.0, 90.0), 0.5625);
    const ShowcaseCameraBasis top = *showcaseCameraBasis(above);
    expectNear(top.right, {1, 0, 0});
    EXPECT_NEAR(glm::dot(top.up, top.forward), 0, 1e-12);
    EXPECT_NEAR(glm::length(top.up), 1, 1e-12);

    // A pan of 1 moves by half the frame's width at the target: 0.36 * 0.24 * 0.5625 = 0.0486.
    const ShowcaseCamera panned =
        showcaseOrbitCamera({0, 0, 0}, ShowcaseOrbitKey{}.copyWith({}, {}, {}, {}, 0.36, 1.0), 0.5625);
    expectNear(panned.target, {0.0486, 0, 0}, 1e-12);
    // Camera and target shift together, so panning changes neither direction nor distance.
    expectNear(panned.position - panned.target, {0, 0, 0.36}, 1e-12);
}

TEST(ShowcaseFraming, AspectFramingProjectionAndRays) {
    const ShowcaseCamera free{{0, 0, 1}, {0, 0, 0}, 0, 50};
    EXPECT_EQ(showcaseFrameForAspect(free, 0.5625), free);
    // The factor is 0.5625 divided by the aspect, with the aspect capped at 1: 0.5625 / 0.8 =
    // 0.703125 below, while 16:9 gives 0.5625 and not 0.316.
    EXPECT_NEAR(glm::length(showcaseFrameForAspect(free, 16.0 / 9.0).position), 0.5625, 1e-12);
    EXPECT_NEAR(showcaseAspectFactor(0.8), 0.703125, 1e-12);

    const glm::dvec2 centre = *showcaseProject(free, {0, 0, 0}, 0.5625);
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    // The camera stands at z = 1 looking along -Z, so z = 2 lies behind it.
    EXPECT_FALSE(showcaseProject(free, {0, 0, 2}, 0.5625).has_value());
    const QRectF frame(100, 50, 900, 1600);
    const QPointF offset = *showcaseFrameOffset(free, frame, {0, 0, 0});
    // The frame's own origin counts: 100 + 900 / 2 = 550 and 50 + 1600 / 2 = 850.
    EXPECT_NEAR(offset.x(), 550, 1e-9);
    EXPECT_NEAR(offset.y(), 850, 1e-9);
    // x = 1.2 of the half-width lies outside the frame.
    EXPECT_FALSE(showcaseFrameOffset(free, frame, {1.2 * 0.24 * 0.5625, 0, 0}).has_value());
    expectNear(*showcaseFrameRay(free, frame, {550, 850}), {0, 0, -1});

    // A camera on its own target has no view direction: nothing projects, nothing fails.
    const ShowcaseCamera degenerate{{1, 1, 1}, {1, 1, 1}, 0, 50};
    EXPECT_FALSE(showcaseCameraBasis(degenerate).has_value());
    EXPECT_FALSE(showcaseProject(degenerate, {0, 0, 0}, 1).has_value());
    EXPECT_FALSE(showcaseFrameOffset(degenerate, frame, {0, 0, 0}).has_value());
    EXPECT_FALSE(showcaseFrameRay(degenerate, frame, {0, 0}).has_value());
}

TEST(ShowcaseFocus, PointsDistancesSnapsAndTheRing) {
    const glm::dmat4 pose = glm::rotate(glm::translate(glm::dmat4(1), {0.1, 0.2, 0.3}), 0.7, {0.0, 1.0, 0.0});
    expectNear(*showcaseFocusLocal(pose, showcaseFocusWorld(pose, {0.01, 0.02, 0.03})), {0.01, 0.02, 0.03}, 1e-12);
    // A zero matrix has no inverse, so there is no local point to give.
    EXPECT_FALSE(showcaseFocusLocal(glm::dmat4(0.0), {0, 0, 0}).has_value());
    EXPECT_FALSE(showcaseFocusDistance({}, pose, std::nullopt).has_value());
    EXPECT_NEAR(*showcaseFocusDistance({}, glm::dmat4(1), glm::dvec3(0, 0, 0)), 0.36, 1e-12);

    EXPECT_EQ(showcaseSnapFocusOffset(0.12345, 0.001), 0.123);
    // Snapping also limits the offset: 0.8 ends at 0.5.
    EXPECT_EQ(showcaseSnapFocusOffset(0.8, 0.001), 0.5);
    EXPECT_NEAR(showcaseApertureRingRadius(1.4), 22, 1e-12);
    EXPECT_NEAR(showcaseApertureRingRadius(22), 84, 1e-12);
    // Stops outside 1.4 to 22 stay at the ring's ends.
    EXPECT_NEAR(showcaseApertureRingRadius(1), 22, 1e-12);
    EXPECT_NEAR(showcaseApertureRingRadius(32), 84, 1e-12);
    // The scale is logarithmic. Radius 53 is midway between 22 and 84, and the square root of 1.4
    // * 22 is 5.55, given as 5.5; a linear scale would give 11.7.
    EXPECT_EQ(showcaseFStopForRingRadius(53), 5.5);
    EXPECT_EQ(showcaseFStopForRingRadius(10), 1.4);
    EXPECT_EQ(showcaseFStopForRingRadius(100), 22.0);
    EXPECT_EQ(showcaseFStopLabel(2.8), "f/2.8");
    EXPECT_EQ(showcaseFStopLabel(4.0), "f/4");
    EXPECT_EQ(showcaseFStopLabel(5.66), "f/5.7");
    // Rounded to one decimal before a trailing zero is dropped, so 15.96 becomes 16.
    EXPECT_EQ(showcaseFStopLabel(15.96), "f/16");
}

TEST(ShowcaseViewGestures, EachGestureMovesTheKeyAsSpecified) {
    const ShowcaseOrbitKey orbit;
    // Orbiting turns 0.4 degrees per pixel, against the drag.
    EXPECT_DOUBLE_EQ(showcaseOrbitBy(orbit, {100, 0}).yawDeg, -40);
    EXPECT_EQ(showcaseOrbitBy(orbit, {0, 500}).pitchDeg, 89);
    // Yaw is not wrapped at 360: 350 + 40 stays 390.
    EXPECT_DOUBLE_EQ(showcaseOrbitBy(orbit.copyWith({}, 350.0), {-100, 0}).yawDeg, 390);
    // Half the view's width is one unit of pan, so 500 of 1000 pixels give -1.
    EXPECT_DOUBLE_EQ(showcaseOrbitPan(orbit, {500, 0}, {1000, 1600}).panX, -1);
    EXPECT_DOUBLE_EQ(showcaseOrbitPan(orbit, {0, 1600}, {1000, 1600}).panY, 2);
    // Distance stays within 0.03 and 10 however far the scroll goes.
    EXPECT_EQ(showcaseOrbitDolly(orbit.copyWith({}, {}, {}, {}, 9.9), 100).distanceM, 10);
    EXPECT_EQ(showcaseOrbitDolly(orbit.copyWith({}, {}, {}, {}, 0.03), -100).distanceM, 0.03);
    EXPECT_EQ(showcaseOrbitDolly(orbit, 0), orbit);
    EXPECT_DOUBLE_EQ(showcaseOrbitPinch(orbit, 2).distanceM, 0.18);

    const ShowcaseFreeKey front{{0, 0, 1}, {0, 0, 0}};
    // 225 pixels * 0.4 = 90 degrees, a quarter turn from +Z to -X.
    expectNear(showcaseFreeOrbitBy(front, {225, 0}).position, {-1, 0, 0});
    const ShowcaseFreeKey panned = showcaseFreePan(front, {1, 0}, {1000, 1000});
    // At distance 1 the view is 2 * 0.24 = 0.48 high, so one of 1000 pixels moves 0.00048.
    expectNear(panned.position - front.position, {-0.00048, 0, 0}, 1e-12);
    const ShowcaseFreeKey down{{0, 1, 0}, {0, 0, 0}};
    EXPECT_EQ(showcaseFreePan(down, {10, 10}, {1000, 1000}), down);
    // Halving 0.05 gives 0.025, which is raised to the minimum of 0.03.
    EXPECT_NEAR(glm::length(showcaseFreePinch(ShowcaseFreeKey{{0, 0, 0.05}}, 2).position), 0.03, 1e-12);
    // With position and target equal there is no direction to turn or scale, so each gesture
    // returns the key unchanged.
    const ShowcaseFreeKey onTarget{{0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(showcaseFreeOrbitBy(onTarget, {5, 5}), onTarget);
    EXPECT_EQ(showcaseFreeDolly(onTarget, 50), onTarget);
    EXPECT_EQ(showcaseFreePinch(onTarget, 2), onTarget);
}

}  // namespace
}  // namespace vd
