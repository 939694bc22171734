// Frame evaluation and props: depth of field, focus limits, lights and environment, fold and lid
// states, floor clearance, and reproducible prop layouts from the stated generator.
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/scene/showcase_lights.h"
#include "services/showcase/scene/showcase_prng.h"

#include "scene_catalog_fixture.h"
#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

ShowcaseStage phoneStage() {
    // The stage is built from the whole catalog, because the floor comes from the backdrop and the
    // props are drawn from the pool of entries.
    return showcaseStageInCatalog(test::sceneCatalog(), test::phoneEntry(), {});
}

ShowcaseTimeline orbitAt(double distance, double focal) {
    ShowcaseTimeline t;
    // One key at time 0 sets the distance and focal length. The empty arguments leave the other
    // orbit values at their defaults.
    t.orbit = {{0, ShowcaseOrbitKey{}.copyWith({}, {}, {}, {}, distance, {}, {}, focal)}};
    return t;
}

TEST(ShowcaseEvaluate, DepthOfFieldAndFocus) {
    const ShowcaseStage stage = phoneStage();
    EXPECT_NEAR(evaluateShowcase(orbitAt(0.36, 50), 0, stage).renderState.lens.dofScale, 1, 1e-12);
    // Four times the focal length takes the scale from 1 to 0.0256, well under a sixteenth
    // (0.0625), so a plain inverse square would fail here.
    EXPECT_NEAR(evaluateShowcase(orbitAt(0.36, 200), 0, stage).renderState.lens.dofScale, 0.0256, 1e-12);
    // Both modes must give exactly zero, hence the comparison without a tolerance.
    for (const ShowcaseBlurMode mode : {ShowcaseBlurMode::off, ShowcaseBlurMode::region}) {
        ShowcaseTimeline t = orbitAt(0.36, 50);
        t.settings = t.settings.copyWith({.blurMode = mode});
        EXPECT_EQ(evaluateShowcase(t, 0, stage).renderState.lens.dofScale, 0);
    }
    ShowcaseTimeline near = orbitAt(0.36, 50);
    // A value of -1 cannot be met by a focus in front of a camera only 0.36 m from its target, so
    // the focus distance stops at its lower limit of 0.055 m.
    near.lens = {{0, ShowcaseLensKey{4, -1.0}}};
    EXPECT_NEAR(evaluateShowcase(near, 0, stage).renderState.lens.focusDistanceM, 0.055, 1e-12);

    // A timeline without keys still gives a full shot from defaults, and the time asked for is
    // held within the timeline: -50 becomes 0 and 1e9 becomes 6000, the default length. With no
    // lens key the focus falls on the target, so both distances are 0.36.
    const ShowcaseShot empty = evaluateShowcase(ShowcaseTimeline{}, -50, stage);
    EXPECT_EQ(empty.timeMs, 0);
    EXPECT_EQ(evaluateShowcase(ShowcaseTimeline{}, 1e9, stage).timeMs, 6000);
    EXPECT_NEAR(glm::distance(empty.renderState.camera.position, empty.renderState.camera.target), 0.36, 1e-12);
    EXPECT_NEAR(empty.renderState.lens.focusDistanceM, 0.36, 1e-12);
    EXPECT_EQ(empty.backdropColor, 0xFFE8E4DCu);
    EXPECT_EQ(empty.renderState.lens.fStop, 4);
    // A phone neither folds nor has a lid, whatever the settings say about a backlight.
    ShowcaseTimeline backlit;
    backlit.settings = backlit.settings.copyWith({.keyboardBacklight = 0.8});
    const ShowcaseShot phone = evaluateShowcase(backlit, 0, stage);
    EXPECT_FALSE(phone.renderState.foldAngleDeg.has_value());
    // The inner screen counts as on for a device that cannot fold, so its only screen stays lit.
    // The JSON drops the fold entry altogether when there is no angle.
    EXPECT_EQ(phone.renderState.innerOn, 1);
    EXPECT_EQ(phone.renderState.keyboardBacklight, 0);
    EXPECT_FALSE(phone.renderState.toJson().contains("fold"));
}

TEST(ShowcaseEvaluate, LightsEnvironmentAndScreens) {
    ShowcaseTimeline t;
    ShowcaseShot shot = evaluateShowcase(t, 0, phoneStage());
    ShowcaseEnvironment environment{"env_daylight", {}, 30000, 0, 1, std::nullopt};
    // The shot is changed step by step, so the order of these checks matters. The shot's factor
    // scales the environment: 30000 * 1.5 = 45000. Adding a key light cuts that to 0.4 of its
    // value, 18000, and an explicit fill of 0.5 then takes the place of the 0.4, giving 22500.
    shot.environmentIntensity = 1.5;
    EXPECT_EQ(shot.environmentFrom(environment).intensity, 45000);
    shot.keyLight = ShowcaseKeyLight::fallback();
    EXPECT_NEAR(shot.environmentFrom(environment).intensity, 18000, 1e-9);
    shot.envFill = 0.5;
    EXPECT_NEAR(shot.environmentFrom(environment).intensity, 22500, 1e-9);

    t.settings = t.settings.copyWith({.screen = PictureScreen{"/p.png"},
                                      .rimLight = ShowcaseSpotLight{},
                                      .fillLight = ShowcaseSpotLight{}.copyWith(-70, 10)});
    t.icon = {{0, ShowcaseIconKey{ShowcaseIconSlot::grid, 1, 0, 0, 0, 0.7}}};
    const ShowcaseShot picture = evaluateShowcase(t, 0, phoneStage());
    // With a picture on the screen the icon is not drawn, yet the shot still reports the keyed
    // opacity of 0.7, so the two values must be kept apart.
    EXPECT_EQ(picture.renderState.icon.opacity, 0);
    EXPECT_EQ(picture.iconOpacity, 0.7);
    // The order is fixed as rim first, then fill, and the checks below index by it.
    ASSERT_EQ(picture.accentLights.size(), 2u);
    EXPECT_LT(picture.accentLights[0].position.z, -1);  // the rim light (yaw 180) stands behind the device
    EXPECT_LT(picture.accentLights[1].position.x, 0);   // the fill light (yaw -70) to its left
    // At 90 degrees of elevation the light hangs overhead and its direction points down, so the
    // direction is the way the light travels, not the way towards it.
    const ShowcaseKeyLight overhead = showcaseKeyLightOf(ShowcaseLightSetting{0, 90});
    EXPECT_NEAR(overhead.direction.y, -1, 1e-12);
    // A light shining straight up would have an elevation of -90. The setting read back is held at
    // the lowest allowed value, 5.
    EXPECT_NEAR(showcaseLightSettingFrom(ShowcaseKeyLight{{0, 1, 0}}).elevationDeg, 5, 1e-12);
    // The stage is rebuilt for each call, so equality and hash have to rest on the contents of the
    // shot and not on one shared stage.
    EXPECT_EQ(evaluateShowcase(t, 10, phoneStage()), evaluateShowcase(t, 10, phoneStage()));
    EXPECT_EQ(evaluateShowcase(t, 10, phoneStage()).hash(), evaluateShowcase(t, 10, phoneStage()).hash());
}

TEST(ShowcaseEvaluate, FoldLidAndFloor) {
    const std::vector<ShowcaseCatalogEntry> catalog = test::sceneCatalog();
    ShowcaseTimeline t;
    const ShowcaseShot laptop = evaluateShowcase(t, 0, showcaseStageInCatalog(catalog, test::laptopEntry(), {}));
    // The lid angle travels in the same field as the fold angle. Without a key the laptop takes
    // its rest angle of 110 and the foldable lies flat at 180.
    EXPECT_EQ(laptop.renderState.foldAngleDeg, 110);
    const ShowcaseShot open = evaluateShowcase(t, 0, showcaseStageInCatalog(catalog, test::foldableEntry(), {}));
    EXPECT_EQ(open.renderState.foldAngleDeg, 180);
    EXPECT_EQ(open.renderState.innerOn, 1);

    t.settings = t.settings.copyWith({.cameraMode = ShowcaseCameraMode::free});
    t.free = {{0, ShowcaseFreeKey{{0, -1, 1}, {0, 0.1, 0}}}};
    const ShowcaseShot low = evaluateShowcase(t, 0, phoneStage());
    // The key puts the camera at y -1, under the floor at -0.2. It is raised to 0.02 above the
    // floor, while the target keeps its keyed place.
    EXPECT_NEAR(low.renderState.camera.position.y, -0.18, 1e-12);
    EXPECT_EQ(low.renderState.camera.target, glm::dvec3(0, 0.1, 0));
}

// A model that reaches further below its origin than the floor (at -0.2) lies rests on the floor;
// its keys then move it from there, into the floor too when they say so, and the camera frames it
// where it is drawn. Other models, and a laptop (its rest pose stands it on the floor), are drawn
// where their keys put them.
TEST(ShowcaseEvaluate, ADeviceRestsOnTheFloorAndMovesFromThere) {
    const std::vector<ShowcaseCatalogEntry> catalog = test::sceneCatalog();
    ShowcaseCatalogEntry tall = test::phoneEntry();
    tall.id = "tall";
    // The model reaches 0.05 below the floor at -0.2, so its lift at rest is 0.05. The expected
    // heights are that lift plus the keyed y: -0.004 gives 0.046. The device on its side gets the
    // same lift, 0.01 + 0.05 = 0.06, because the lift comes from the upright box and does not
    // change as the pose turns.
    tall.bounds = ShowcaseBounds{{-0.09, -0.25, -0.003}, {0.09, 0.25, 0.003}};
    ShowcaseCatalogEntry deepLaptop = test::laptopEntry();
    deepLaptop.bounds = ShowcaseBounds{{-0.156, -0.3, -0.184}, {0.156, 0.219, 0.111}};
    const auto at = [](double y, double rollDeg = 0) {
        ShowcasePoseKey pose;
        pose.y = y;
        pose.rollDeg = rollDeg;
        return pose;
    };
    struct Case {
        const char* what;
        ShowcaseCatalogEntry entry;
        ShowcasePoseKey pose;
        double y;  // the pose's height as drawn
    };
    const Case cases[] = {
        {"a phone floats", test::phoneEntry(), {}, 0},
        {"a phone keyed through the floor", test::phoneEntry(), at(-0.5), -0.5},
        {"a tall device at rest", tall, {}, 0.05},
        {"a tall device keyed 4 mm down", tall, at(-0.004), 0.046},
        {"a tall device on its side", tall, at(0.01, 90), 0.06},
        {"a laptop deeper than the floor", deepLaptop, {}, 0},
    };
    for (const Case& c : cases) {
        ShowcaseTimeline t;
        // A default pose adds no key at all, so those cases also cover a timeline with an empty
        // device track.
        if (!(c.pose == ShowcasePoseKey{})) t.device = {{0, c.pose}};
        const ShowcaseStage stage = showcaseStageInCatalog(catalog, c.entry, {});
        const ShowcaseShot shot = evaluateShowcase(t, 0, stage);
        // Column 3 of a glm matrix holds the translation. The drawn matrix and the pose lookup on
        // the next line must agree, since anchors are placed with the pose and the device is drawn
        // with the matrix.
        EXPECT_NEAR(shot.renderState.devicePose[3].y, c.y, 1e-9) << c.what;
        EXPECT_NEAR(showcaseDevicePoseAt(t, 0, stage).y, c.y, 1e-9) << c.what;
        // The fold angle is passed along because a laptop's centre depends on how far its lid is
        // open.
        const glm::dvec3 centre = stage.anchorWorld(ShowcaseAnchor::deviceCenter, showcaseDevicePoseAt(t, 0, stage),
                                                    shot.renderState.foldAngleDeg);
        EXPECT_NEAR(glm::distance(shot.renderState.camera.target, centre), 0, 1e-9) << c.what;
    }
}

TEST(ShowcasePrng, MatchesTheStatedGeneratorComputedIndependently) {
    // Python integers do not wrap, so the script masks sums and products to 32 bits to match
    // unsigned overflow in C++. It prints without a final newline, as the output is compared as a
    // whole string.
    const std::string expected = test::runPython(R"(
M = 0xFFFFFFFF
def nxt(state):
    state = (state + 0x9E3779B9) & M
    h = state
    h ^= h >> 16; h = (h * 0x85EBCA6B) & M; h ^= h >> 13; h = (h * 0xC2B2AE35) & M; h ^= h >> 16
    return state, h
s = 1
out = []
for _ in range(3):
    s, h = nxt(s)
    out.append(str(h))
print(" ".join(out), end="")
)");
    ShowcasePrng prng(1);
    // Each draw has its own statement: next32 advances the state, and C++ does not fix the order
    // in which the operands of one chain of + are evaluated.
    std::string actual = std::to_string(prng.next32());
    actual += " " + std::to_string(prng.next32());
    actual += " " + std::to_string(prng.next32());
    EXPECT_EQ(actual, expected);
    ShowcasePrng one(42);
    for (int i = 0; i < 1000; ++i) {
        // A range of one leaves 0 as the only valid result, and next() must stay below 1.0, the
        // open end of its range.
        EXPECT_EQ(one.nextInt(1), 0);
        EXPECT_LT(one.next(), 1.0);
    }
}

TEST(ShowcaseProps, LayoutsAreReproducibleAndKeepClear) {
    const ShowcaseStage stage = phoneStage();
    ShowcaseTimeline t;
    t.settings = t.settings.copyWith(
        {.props = ShowcaseProps{{ShowcasePropFamily::shapes, ShowcasePropFamily::rocks}, {}, 9, 7, true}});
    const ShowcaseShot a = evaluateShowcase(t, 1234, stage);
    // The second shot uses a newly built stage, so the layout may depend only on the timeline and
    // the catalog's contents.
    const ShowcaseShot b =
        evaluateShowcase(t, 1234, showcaseStageInCatalog(test::sceneCatalog(), test::phoneEntry(), {}));
    EXPECT_EQ(a.propInstances, b.propInstances);
    ASSERT_FALSE(a.propInstances.empty());
    // The count of 9 is an upper limit, and a layout may hold fewer.
    EXPECT_LE(a.propInstances.size(), 9u);
    ShowcaseTimeline reseeded = t;
    // Only the seed differs, 7 against 8, so a changed layout can come from nothing else.
    reseeded.settings = t.settings.copyWith({.props = t.settings.props->copyWith({.seed = 8})});
    EXPECT_NE(evaluateShowcase(reseeded, 1234, stage).propInstances, a.propInstances);

    // Nothing stands in front of the screen.
    const glm::dmat4 pose(1.0);
    const std::vector<ShowcaseCatalogEntry> pool = showcasePropPool(*t.settings.props, *stage.propPool);
    const ShowcasePropLayout layout = showcasePropLayout(pool, 6000, std::nullopt, *t.settings.props, pose, stage);
    // The far edge of each prop, its z less its radius, has to stay in front of the floor's back
    // limit, which is -1.65 for this catalog.
    for (const ShowcasePropPlacement& p : layout.placements) EXPECT_GT(p.position.z - p.radius, -1.65 - 1e-9);

    // Split basalt: one rock behind the device whatever the count.
    ShowcaseProps basalt = showcasePropPresets()[3].applyTo(5);
    basalt.count = 9;
    const ShowcasePropLayout rock =
        showcasePropLayout(showcasePropPool(basalt, *stage.propPool), 6000, std::nullopt, basalt, pose, stage);
    ASSERT_EQ(rock.placements.size(), 1u);
    EXPECT_LT(rock.placements[0].position.z, stage.bounds.min.z);
}

TEST(ShowcaseProps, PodiumRaisesAStandingDevice) {
    const ShowcaseStage stage = phoneStage();
    ShowcaseProps props;
    // A count of zero leaves the podium as the only prop asked for.
    props.count = 0;
    props.podium = "podium_round";
    // The phone stands on the floor: its lowest point at the floor height.
    ShowcasePoseKey standing;
    // The phone's box reaches 0.074 below its origin, so a y of -0.126 puts its lowest edge on the
    // floor.
    standing.y = -0.2 + 0.074;
    const std::optional<ShowcasePodium> podium =
        showcasePodiumFor(*stage.propPool, props, showcasePoseMatrix(standing), stage);
    ASSERT_TRUE(podium.has_value());
    // The lift is the height of the podium's top above the floor, taken from the placed box and
    // not from the catalog's 0.3.
    EXPECT_NEAR(podium->lift, podium->boxMax.y - (-0.2), 1e-12);
    // No finish named and mixed colours: a seeded pick, the same every time.
    EXPECT_EQ(podium->placement.finish,
              showcasePodiumFor(*stage.propPool, props, showcasePoseMatrix(standing), stage)->placement.finish);
    // With a single colour the pick is no longer seeded: it is marble, the first finish the
    // fixture lists.
    props.colour = ShowcasePropColour::single;
    EXPECT_EQ(showcasePodiumFor(*stage.propPool, props, showcasePoseMatrix(standing), stage)->placement.finish,
              std::optional<std::string>("marble"));
    props.colour = ShowcasePropColour::mixed;
    // A named finish wins even when colours are mixed. The lookup below is dereferenced unchecked,
    // so the fixture has to keep its podium_round entry.
    props.podiumFinish = "marble";
    EXPECT_EQ(showcasePodiumFinishOf(*std::find_if(stage.propPool->begin(), stage.propPool->end(),
                                                   [](const auto& e) { return e.id == "podium_round"; }),
                                     props),
              std::optional<std::string>("marble"));
    ShowcaseStage noFloor = stage;
    // The lift is measured from the floor, so a stage without one gets no podium.
    noFloor.floorY.reset();
    EXPECT_FALSE(showcasePodiumFor(*stage.propPool, props, showcasePoseMatrix(standing), noFloor).has_value());
}

}  // namespace
}  // namespace vd
