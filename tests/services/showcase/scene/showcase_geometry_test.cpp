// Stage, fold and lid geometry: default entries, scene choice and icon placement, anchors of
// flat, laptop and folded devices, the fold matrices and screen factors.
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_stage.h"

#include "scene_catalog_fixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

void expectNear(const glm::dvec3& actual, const glm::dvec3& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::dvec3 apply(const glm::dmat4& m, const glm::dvec3& p) {
    // With w set to 1 the matrix's translation applies. Dropping w afterwards is right for the
    // rotations and shifts used here, which leave it at 1.
    return glm::dvec3(m * glm::dvec4(p, 1.0));
}

TEST(ShowcaseStage, EntryWithoutGeometryTakesTheDefaults) {
    ShowcaseCatalogEntry bare;
    bare.id = "phone_plain";
    const ShowcaseStage stage = showcaseStageFor(bare, {});
    EXPECT_EQ(stage.screen, ShowcaseScreenGeometry{});
    // The default box is 0.005 deep behind the origin, not 0.004 as in the phone fixture, so this
    // cannot pass with the fixture's numbers.
    EXPECT_EQ(stage.bounds.min, glm::dvec3(-0.036, -0.074, -0.005));
    ASSERT_TRUE(stage.gridIconBox.has_value());
    const glm::dvec3 grid = stage.anchorLocal(ShowcaseAnchor::iconGrid, std::nullopt);
    // The grid anchor must be the point on the screen at the centre of the icon's box, given in
    // fractions of the screen.
    expectNear(grid, stage.screen.at(stage.gridIconBox->center().x(), stage.gridIconBox->center().y()));
    EXPECT_LT(grid.x, 0);  // column 0 of four lies left of centre
    EXPECT_GT(grid.y, 0);  // the first row lies in the top half

    // A hinge without an inner screen is no foldable.
    ShowcaseCatalogEntry hinged = test::phoneEntry();
    hinged.hinge = test::foldableEntry().hinge;
    const ShowcaseStage flat = showcaseStageFor(hinged, {});
    EXPECT_FALSE(flat.hinge.has_value());
    EXPECT_FALSE(flat.outerScreen.has_value());
}

TEST(ShowcaseStage, ScreenGeometryReadsOnlyCompleteObjects) {
    // The normal and up have lengths 2 and 3 on purpose: reading scales them to length one.
    const Json good = Json::parse(R"({"width":0.07,"height":0.15,"center":[0,0,0.004],"normal":[0,0,2],"up":[0,3,0]})");
    const std::optional<ShowcaseScreenGeometry> screen = ShowcaseScreenGeometry::fromJson(good);
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->normal, glm::dvec3(0, 0, 1));
    EXPECT_EQ(screen->up, glm::dvec3(0, 1, 0));
    // Screen fractions start at the top left and v grows downwards, so (0.5, 0) is the middle of
    // the top edge: 0.15 / 2 = 0.075 above the centre.
    expectNear(screen->at(0.5, 0), {0, 0.075, 0.004});
    expectNear(screen->at(0, 0.5), {-0.035, 0, 0.004});
    // In order: zero width, negative height, a centre with too few and too many numbers, a string
    // among numbers, a normal with no direction, a missing up, and an array in place of the
    // object. Each has to give no value, not a partly filled screen.
    for (const char* bad : {R"({"width":0,"height":0.15,"center":[0,0,0],"normal":[0,0,1],"up":[0,1,0]})",
                            R"({"width":0.07,"height":-1,"center":[0,0,0],"normal":[0,0,1],"up":[0,1,0]})",
                            R"({"width":0.07,"height":0.15,"center":[0,0],"normal":[0,0,1],"up":[0,1,0]})",
                            R"({"width":0.07,"height":0.15,"center":[0,0,0,0],"normal":[0,0,1],"up":[0,1,0]})",
                            R"({"width":0.07,"height":0.15,"center":[0,"0",0],"normal":[0,0,1],"up":[0,1,0]})",
                            R"({"width":0.07,"height":0.15,"center":[0,0,0],"normal":[0,0,0],"up":[0,1,0]})",
                            R"({"width":0.07,"height":0.15,"center":[0,0,0],"normal":[0,0,1]})", "[]"}) {
        EXPECT_FALSE(ShowcaseScreenGeometry::fromJson(Json::parse(bad)).has_value()) << bad;
    }
}

TEST(ShowcaseStage, ScenesAndPlacement) {
    const AppIconDeviceScene laptop = showcaseSceneOf(test::laptopEntry());
    EXPECT_EQ(laptop.dockCount, 22);
    EXPECT_EQ(laptop.dockSlot, 19);
    EXPECT_EQ(showcaseSceneOf(test::foldableEntry()).dockCount, 4);
    const AppIconDeviceScene right =
        showcaseSceneOf(test::phoneEntry(), ShowcaseIconPlacement{ShowcaseSide::right, ShowcaseSide::right});
    // Columns and dock slots count from 0, so the right side of four is 3.
    EXPECT_EQ(right.slotColumn, 3);
    EXPECT_EQ(right.dockSlot, 3);
    // Applying a placement to a scene already moved to the right must bring the column back to 0,
    // so nothing of the earlier choice sticks.
    const AppIconDeviceScene leftAgain = showcaseApplyPlacement(ShowcaseIconPlacement{ShowcaseSide::left}, right);
    EXPECT_EQ(leftAgain.slotColumn, 0);
    EXPECT_EQ(showcaseFloorYOf(test::sceneCatalog()), -0.2);
    EXPECT_NEAR(*showcaseFloorBackZOf(test::sceneCatalog()), -1.65, 1e-12);
    // The floor comes from a backdrop, so a catalog with only a phone has none.
    EXPECT_FALSE(showcaseFloorYOf({test::phoneEntry()}).has_value());
}

TEST(ShowcaseStage, LaptopAnchorsFollowTheLid) {
    const ShowcaseStage stage = showcaseStageFor(test::laptopEntry(), {});
    const ShowcaseLaptopLid& lid = *stage.lid;
    EXPECT_EQ(lid.angle(std::nullopt), 110);
    // An angle past the lid's limit is held at 135, and no angle means the rest angle of 110.
    EXPECT_EQ(lid.angle(170), 135);
    EXPECT_NEAR(lid.brightness(3), 0.5, 1e-12);
    // The fixture gives the screen as it stands at the rest angle, so the anchor needs no turn
    // there. Only the difference from 110 moves it, 20 degrees for the 130 below.
    expectNear(stage.anchorLocal(ShowcaseAnchor::deviceScreen, std::nullopt), stage.screen.center);
    const glm::dvec3 wider = stage.anchorLocal(ShowcaseAnchor::deviceScreen, 130);
    EXPECT_LT(wider.z, stage.screen.center.z);  // a wider lid leans its screen back
    const glm::dvec3 centre = stage.anchorLocal(ShowcaseAnchor::deviceCenter, std::nullopt);
    // The centre lies halfway between the base's underside and the screen's top edge, about
    // 0.0997, and not at the middle of the box, which would be 0.105.
    EXPECT_NEAR(centre.y, (stage.bounds.min.y + stage.screen.at(0.5, 0).y) / 2, 1e-12);
}

TEST(ShowcaseFold, LeafSpineAndScreens) {
    const ShowcaseHinge hinge = *test::foldableEntry().hinge;
    EXPECT_EQ(showcaseFoldLeafMatrix(hinge, 180), glm::dmat4(1));
    // Angles beyond flat are treated as 180, so the leaf never bends backwards.
    EXPECT_EQ(showcaseFoldLeafMatrix(hinge, 250), glm::dmat4(1));
    expectNear(apply(showcaseFoldLeafMatrix(hinge, 0), {0.05, 0, 0}), {-0.05, 0, 0}, 1e-12);
    // The spine turns half as far as the leaf. At 40 the leaf has turned 180 - 40 = 140 degrees
    // and the spine 70, which is where a leaf at 110 stands.
    EXPECT_EQ(showcaseFoldSpineMatrix(hinge, 40), showcaseFoldLeafMatrix(hinge, 110));

    // The extra parentheses keep the preprocessor from splitting the braced list at its commas. At
    // either end of the fold the screen in use is sharp: the outer one at 0, the inner one at 180.
    EXPECT_EQ(showcaseFoldScreens(90), (ShowcaseFoldScreens{0, 0, 1, 1}));
    EXPECT_EQ(showcaseFoldScreens(0).innerOn, 0);
    EXPECT_EQ(showcaseFoldScreens(0).outerBlur, 0);
    EXPECT_EQ(showcaseFoldScreens(180).innerBlur, 0);
    EXPECT_EQ(showcaseFoldLift(90), 1);
    EXPECT_EQ(showcaseFoldLift(0), 0);
    const ShowcaseUiPlane plane = showcaseUiPlaneOf({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 2, 1);
    // The origin is the upper left corner, half a unit left of the centre and one unit above it.
    expectNear(plane.origin, {-0.5, 1, 0});
    EXPECT_EQ(showcaseSunkPlane(plane, 0), plane);

    const ShowcaseStage stage = showcaseStageFor(test::foldableEntry(), {});
    ASSERT_TRUE(stage.isFoldable());
    // Closed, the screen anchor sits on the cover screen as the leaf carries it; open, on the inner one.
    const glm::dmat4 closed = showcaseFoldLeafMatrix(hinge, 40);
    expectNear(stage.anchorLocal(ShowcaseAnchor::deviceScreen, 40), apply(closed, stage.outerScreen->center));
    expectNear(stage.anchorLocal(ShowcaseAnchor::deviceScreen, 150), stage.screen.center);
}

}  // namespace
}  // namespace vd
