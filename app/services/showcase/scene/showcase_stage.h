// The fixed geometry of the Showcase's device: its screens, box, icon places, floor, the props it
// may be surrounded with, and its hinge or lid; camera anchors resolve to points on it.
#pragma once

#include "core/constants/appicon_device_scene.h"
#include "services/showcase/scene/showcase_catalog_entry.h"
#include "services/showcase/timeline/showcase_anchor.h"
#include "services/showcase/timeline/showcase_icon_placement.h"
#include "services/showcase/timeline/showcase_pose_key.h"

#include <QRectF>

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace vd {

// T(x, y, z)·Ry(yaw)·Rx(pitch)·Rz(roll), angles in degrees.
glm::dmat4 showcasePoseMatrix(const ShowcasePoseKey& pose);

// The scene with the user's icon moved to the sides the placement asks for.
AppIconDeviceScene showcaseApplyPlacement(const ShowcaseIconPlacement& placement, const AppIconDeviceScene& scene);
// The home-screen scene of a device entry, with the placement applied.
AppIconDeviceScene showcaseSceneOf(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement = {});
// The cover-screen scene of a foldable, else the entry's scene.
AppIconDeviceScene showcaseOuterSceneOf(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement);

struct ShowcaseStage {
    ShowcaseScreenGeometry screen{};  // a foldable's inner screen
    ShowcaseBounds bounds{{-0.036, -0.074, -0.005}, {0.036, 0.074, 0.005}};
    // Shared by the copies of a stage: the prop entries the layout may draw from.
    std::shared_ptr<const std::vector<ShowcaseCatalogEntry>> propPool =
        std::make_shared<const std::vector<ShowcaseCatalogEntry>>();
    std::optional<double> floorBackZ{};
    std::optional<double> floorY{};
    // How far the model is raised at rest so that none of it lies below the floor: 0 unless the
    // model reaches further below its origin than the floor lies (a tablet); the device's pose
    // keys move it from there.
    double restLift = 0;
    std::optional<QRectF> gridIconBox{};  // screen fractions
    std::optional<QRectF> dockIconBox{};
    std::optional<ShowcaseHinge> hinge{};  // a foldable only
    std::optional<ShowcaseLaptopLid> lid{};
    std::optional<ShowcaseScreenGeometry> outerScreen{};  // a foldable's cover screen
    std::optional<QRectF> outerGridIconBox{};
    std::optional<QRectF> outerDockIconBox{};

    static ShowcaseStage forDevice(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene,
                                   std::optional<double> floorBackZ, std::optional<double> floorY,
                                   const AppIconDeviceScene& outerScene,
                                   std::vector<ShowcaseCatalogEntry> propPool = {});

    bool isFoldable() const { return hinge.has_value() && outerScreen.has_value(); }

    // The anchor in the device's own frame at a fold or lid angle (none: open flat or at rest).
    glm::dvec3 anchorLocal(ShowcaseAnchor anchor, std::optional<double> foldDeg) const;
    glm::dvec3 anchorWorld(ShowcaseAnchor anchor, const ShowcasePoseKey& pose, std::optional<double> foldDeg) const;
};

ShowcaseStage showcaseStageFor(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement,
                               std::optional<double> floorBackZ = std::nullopt,
                               std::optional<double> floorY = std::nullopt,
                               std::vector<ShowcaseCatalogEntry> propPool = {});

// The floor of the set: the min y of the first backdrop entry with bounds, in catalog order.
std::optional<double> showcaseFloorYOf(const std::vector<ShowcaseCatalogEntry>& catalog);
// The back limit of props: that backdrop's min z plus 0.35.
std::optional<double> showcaseFloorBackZOf(const std::vector<ShowcaseCatalogEntry>& catalog);
// The stage of `entry` in a catalog: its floor, back limit and every prop entry in catalog order.
ShowcaseStage showcaseStageInCatalog(const std::vector<ShowcaseCatalogEntry>& catalog,
                                     const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement);

}  // namespace vd
