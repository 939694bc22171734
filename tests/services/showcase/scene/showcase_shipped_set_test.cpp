// The shipped catalog's devices on its set, fitted as the window fits them (rest pose and template
// scale): each rests where its model and its keys put it, stands on every podium as it stood on
// the floor, and moves exactly as every template's pose keys say.
#include "services/showcase/library/showcase_starter.h"
#include "services/showcase/library/showcase_template.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "services/showcase/scene/showcase_scene_math.h"

#include "support/shipped_showcase_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace vd {
namespace {

struct OnSet {
    const ShowcaseCatalogEntry* device;
    ShowcaseStage stage;
    ShowcasePoseKey rest;
    double scale;
};

std::vector<OnSet> shippedDevicesOnSet(const ShowcaseAssetCatalog& catalog) {
    std::vector<OnSet> devices;
    const std::optional<double> floorY = showcaseFloorYOf(catalog.entries());
    for (const ShowcaseCatalogEntry& entry : catalog.entries()) {
        if (entry.kind != ShowcaseAssetKind::device) continue;
        devices.push_back({&entry, showcaseStageInCatalog(catalog.entries(), entry, {}),
                           showcaseRestPose(&entry, floorY), showcaseTemplateDeviceScale(catalog.entries(), entry.id)});
    }
    return devices;
}

std::vector<const ShowcaseCatalogEntry*> shippedPodiums(const ShowcaseAssetCatalog& catalog) {
    std::vector<const ShowcaseCatalogEntry*> podiums;
    for (const ShowcaseCatalogEntry& entry : catalog.entries())
        if (entry.kind == ShowcaseAssetKind::prop && entry.family == ShowcasePropFamily::podiums)
            podiums.push_back(&entry);
    return podiums;
}

ShowcaseTimeline withPodium(ShowcaseTimeline timeline, const std::string& podium) {
    ShowcaseProps props;
    props.podium = podium;
    timeline.settings = timeline.settings.copyWith({.props = props});
    return timeline;
}

// The lowest point of the device's box as drawn.
double lowestOf(const ShowcaseStage& stage, const glm::dmat4& pose) {
    double lowest = std::numeric_limits<double>::infinity();
    for (int corner = 0; corner < 8; ++corner) {
        const ShowcaseBounds& b = stage.bounds;
        const glm::dvec3 p{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                           corner & 4 ? b.max.z : b.min.z};
        lowest = std::min(lowest, showcaseTransformPoint(pose, p).y);
    }
    return lowest;
}

TEST(ShowcaseShippedSet, EveryDeviceStandsOnEveryPodiumWhereItStoodOnTheFloor) {
    const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
    const double floorY = showcaseFloorYOf(catalog.entries()).value();
    const std::vector<const ShowcaseCatalogEntry*> podiums = shippedPodiums(catalog);
    ASSERT_GE(podiums.size(), 3u);
    int standing = 0;
    for (const OnSet& on : shippedDevicesOnSet(catalog)) {
        SCOPED_TRACE(on.device->id);
        const ShowcaseTimeline starter = showcaseStarterTimeline(0xFF808080u, on.device->id, on.rest, on.scale);
        const double bare = lowestOf(on.stage, evaluateShowcase(starter, 0, on.stage).renderState.devicePose);
        // At rest a model stands on the floor when it would reach into it, else where its rest pose holds it.
        EXPECT_NEAR(bare, std::max(floorY, on.rest.y + on.stage.bounds.min.y), 1e-9);
        const bool onTheFloor = bare < floorY + 0.01;
        standing += onTheFloor;
        for (const ShowcaseCatalogEntry* podium : podiums) {
            SCOPED_TRACE(podium->id);
            const ShowcaseShot shot = evaluateShowcase(withPodium(starter, podium->id), 0, on.stage);
            ASSERT_FALSE(shot.propInstances.empty());
            ASSERT_EQ(shot.propInstances.front().id, podium->id);
            const double top =
                showcaseTransformPoint(shot.propInstances.front().transform, {0, podium->bounds->max.y, 0}).y;
            const double lowest = lowestOf(on.stage, shot.renderState.devicePose);
            if (onTheFloor)
                EXPECT_NEAR(lowest, top, 1e-9) << "a device that stood on the floor stands on the podium's top";
            else
                EXPECT_GT(lowest, top + 0.005) << "a device that floated above the floor floats above the podium";
        }
    }
    EXPECT_GE(standing, 4) << "both tablets and both laptops stand on the floor";
}

// Between any two of a template's pose keys the drawn device turns and moves exactly as the keys
// do, on the floor as on a podium: no device is held up by the floor or by anything else.
TEST(ShowcaseShippedSet, EveryTemplatesPoseKeysMoveEveryDevice) {
    const ShowcaseAssetCatalog catalog = test::shippedShowcaseCatalog();
    int moves = 0;
    for (const OnSet& on : shippedDevicesOnSet(catalog)) {
        const bool foldable = on.device->hinge && on.device->innerScreen;
        const ShowcaseTimeline starter = showcaseStarterTimeline(0xFF808080u, on.device->id, on.rest, on.scale);
        for (const ShowcaseTemplate& templ : showcaseTemplateLibrary()) {
            if (templ.timeline.device.size() < 2 || !templ.supportsDevice(on.device->id, foldable)) continue;
            for (const char* podium : {"", "podium_round"}) {
                SCOPED_TRACE(on.device->id + " " + templ.id + " " + podium);
                ShowcaseTimeline t = showcaseApplyTemplate(starter, templ, on.rest, on.scale);
                if (*podium) t = withPodium(t, podium);
                const auto& keys = t.device;
                const glm::dmat4 first =
                    evaluateShowcase(t, static_cast<double>(keys.front().tMs), on.stage).renderState.devicePose;
                const glm::dmat4 firstKey = showcasePoseMatrix(keys.front().value);
                for (const auto& key : keys) {
                    const glm::dmat4 drawn =
                        evaluateShowcase(t, static_cast<double>(key.tMs), on.stage).renderState.devicePose;
                    const glm::dmat4 keyed = showcasePoseMatrix(key.value);
                    for (int column = 0; column < 3; ++column)
                        for (int row = 0; row < 3; ++row)
                            EXPECT_NEAR(drawn[column][row], keyed[column][row], 1e-12) << "at " << key.tMs;
                    for (int axis = 0; axis < 3; ++axis)
                        EXPECT_NEAR(drawn[3][axis] - first[3][axis], keyed[3][axis] - firstKey[3][axis], 1e-12)
                            << "at " << key.tMs << ", axis " << axis;
                }
                ++moves;
            }
        }
    }
    EXPECT_GT(moves, 8) << "the Float template at least, on every device";
}

}  // namespace
}  // namespace vd
