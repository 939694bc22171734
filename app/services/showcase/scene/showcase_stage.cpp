/*
 * Works out where things lie on a device model, so that a camera anchor can be resolved to a point
 * for any pose and fold or lid angle. A catalog entry first selects a home-screen scene, the
 * placement may move the icon in it, and the laid-out icon boxes are stored in the stage as
 * fractions of the screen. Anchor queries later turn those fractions into points, carry them along
 * with the moving leaf or lid, and finally apply the device pose. Floor and prop limits are taken
 * from the catalog's first backdrop that has bounds.
 */
#include "services/showcase/scene/showcase_stage.h"

#include "core/constants/appicon_device_scenes.h"
#include "services/showcase/home_screen/appicon_home_screen_slots.h"
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_scene_math.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Every phone-like scene shows a dock of four.
AppIconDeviceScene phoneDock(const AppIconDeviceScene& scene) {
    return scene.kind == AppIconDeviceKind::iphone ? scene.copyWith(4) : scene;
}

AppIconDeviceScene baseSceneOf(const ShowcaseCatalogEntry& entry) {
    // Tested before the scene name, so this entry gets its dock of 22 with the icon in slot 19
    // even if its scene is "mac".
    if (entry.id == "macbook_pro") return macScene().copyWith(22, 19);
    const std::string scene = entry.scene.value_or("");
    if (scene == "mac") return macScene();
    if (scene == "duo") return phoneDock(duoInnerScene());
    if (scene == "duo_outer") return phoneDock(duoOuterScene());
    if (scene == "android") return androidScene();
    // An entry with no scene, or with an unknown name, is treated as an iPhone.
    return phoneDock(iphoneScene());
}

// Boxes in fractions of the screen from its top-left corner; none where the scene has no such icon
// place.
struct IconBoxes {
    std::optional<QRectF> dock;
    std::optional<QRectF> grid;
};

// The scene laid out on a 1000-wide rectangle of the screen's proportions, as screen fractions.
IconBoxes slotsOn(const AppIconDeviceScene& scene, const ShowcaseScreenGeometry& screen) {
    const double width = 1000;
    // Keeps the screen's proportions: 0.065 by 0.141 metres becomes 1000 by about 2169. Dividing
    // by the same two sizes below cancels the scale, so a box with left 100 and width 200 ends as
    // 0.1 and 0.2.
    const double height = 1000 * screen.height / screen.width;
    const AppIconHomeScreenSlots found = appIconHomeScreenSlots(scene, QRectF(0, 0, width, height));
    const auto fraction = [&](const std::optional<QRectF>& box) -> std::optional<QRectF> {
        if (!box) return std::nullopt;
        return QRectF(box->left() / width, box->top() / height, box->width() / width, box->height() / height);
    };
    return {fraction(found.dock), fraction(found.grid)};
}

// Falls back from the wanted box to the other one, then to the screen centre, so an anchor
// resolves even when the scene shows the icon in one place or nowhere.
glm::dvec3 boxPoint(const ShowcaseScreenGeometry& screen, const std::optional<QRectF>& first,
                    const std::optional<QRectF>& second) {
    const std::optional<QRectF>& box = first ? first : second;
    if (!box) return screen.center;
    return screen.at(box->center().x(), box->center().y());
}

glm::dvec3 screenPoint(ShowcaseAnchor anchor, const ShowcaseScreenGeometry& screen, const std::optional<QRectF>& grid,
                       const std::optional<QRectF>& dock) {
    switch (anchor) {
        case ShowcaseAnchor::iconDock:
            return boxPoint(screen, dock, grid);
        case ShowcaseAnchor::iconGrid:
            return boxPoint(screen, grid, dock);
        // The device centre never gets here from anchorLocal, which answers that anchor before
        // calling.
        default:
            return screen.center;
    }
}

// The centre of a folded device's box: the fixed leaf's box grown by the moving leaf's corners.
glm::dvec3 posedCentre(const ShowcaseBounds& bounds, const ShowcaseHinge& hinge, const glm::dmat4& leaf, glm::dvec3 d) {
    // A direction of almost zero length can't be normalised without dividing by zero, so the
    // unfolded box's centre is used.
    if (glm::dot(d, d) < 1e-24) return bounds.center();
    d = glm::normalize(d);
    // The box is split at a plane of constant x, which only suits a leaf lying within about 26
    // degrees of the x axis (cosine 0.9).
    if (std::abs(d.x) < 0.9) return bounds.center();
    const double hx = hinge.point.x;
    ShowcaseBounds moving = bounds;
    ShowcaseBounds fixed = bounds;
    // The sign of d.x tells on which side of the hinge the moving leaf lies; that half of the box
    // moves and the other stays.
    if (d.x >= 0) {
        moving.min.x = hx;
        fixed.max.x = hx;
    } else {
        moving.max.x = hx;
        fixed.min.x = hx;
    }
    glm::dvec3 lo = fixed.min;
    glm::dvec3 hi = fixed.max;
    // Bits 0, 1 and 2 of the index pick the max or min of x, y and z, so corner 5 is max x, min y,
    // max z. All eight are needed because after a turn any of them may be the outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::dvec3 p{corner & 1 ? moving.max.x : moving.min.x, corner & 2 ? moving.max.y : moving.min.y,
                           corner & 4 ? moving.max.z : moving.min.z};
        const glm::dvec3 moved = showcaseTransformPoint(leaf, p);
        lo = glm::min(lo, moved);
        hi = glm::max(hi, moved);
    }
    // With a box from -0.07 to 0.07 and the hinge at x = 0, a leaf turned exactly onto the fixed
    // half moves the centre from 0 to -0.035.
    return (lo + hi) * 0.5;
}

// A model that reaches further below its origin than the floor lies (a tablet) would stand
// partly under the floor at rest; it rests on the floor instead. A laptop rests there by its rest
// pose, which its keys hold.
double restLiftOf(const ShowcaseCatalogEntry& entry, const ShowcaseBounds& bounds, std::optional<double> floorY) {
    if (!floorY || entry.scene == "mac") return 0;
    // A floor at -0.08 and a box bottom at -0.12 give a lift of 0.04; a bottom at -0.05 gives 0,
    // as a model is never lowered.
    return std::max(0.0, *floorY - bounds.min.y);
}

// The pointer refers into the caller's catalog and lasts no longer than that vector's elements. A
// returned entry has bounds, so callers dereference them unchecked.
std::optional<const ShowcaseCatalogEntry*> firstBackdropWithBounds(const std::vector<ShowcaseCatalogEntry>& catalog) {
    for (const ShowcaseCatalogEntry& entry : catalog) {
        if (entry.kind == ShowcaseAssetKind::backdrop && entry.bounds) return &entry;
    }
    return std::nullopt;
}

}  // namespace

// Each glm call multiplies on the right, so a point is rolled first, then pitched, then yawed, and
// translated last. Reordering the calls would make the device swing around the wrong axes.
glm::dmat4 showcasePoseMatrix(const ShowcasePoseKey& pose) {
    glm::dmat4 m = glm::translate(glm::dmat4(1), glm::dvec3(pose.x, pose.y, pose.z));
    m = glm::rotate(m, showcaseRadians(pose.yawDeg), glm::dvec3(0, 1, 0));
    m = glm::rotate(m, showcaseRadians(pose.pitchDeg), glm::dvec3(1, 0, 0));
    return glm::rotate(m, showcaseRadians(pose.rollDeg), glm::dvec3(0, 0, 1));
}

AppIconDeviceScene showcaseApplyPlacement(const ShowcaseIconPlacement& placement, const AppIconDeviceScene& scene) {
    std::optional<int> slotColumn;
    std::optional<int> dockSlot;
    // Compares the column with the middle of the grid: of 4 columns, 0 and 1 are left, 2 and 3
    // right. The exact middle of an odd grid counts as right.
    const ShowcaseSide gridSide =
        2 * scene.slotColumn < scene.gridColumns - 1 ? ShowcaseSide::left : ShowcaseSide::right;
    // The icon moves only when it is on the other side, and then to the outermost column; one
    // already on the requested side keeps its column.
    if (placement.grid && *placement.grid != gridSide)
        slotColumn = *placement.grid == ShowcaseSide::left ? 0 : scene.gridColumns - 1;
    const ShowcaseSide dockSide =
        scene.dockSlot < 0 || 2 * scene.dockSlot < scene.dockCount - 1 ? ShowcaseSide::left : ShowcaseSide::right;
    // A negative slot means there is no dock icon to move, so the dock request is ignored.
    if (placement.dock && scene.dockSlot >= 0 && *placement.dock != dockSide)
        dockSlot = *placement.dock == ShowcaseSide::left ? 0 : scene.dockCount - 1;
    if (!slotColumn && !dockSlot) return scene;
    return scene.copyWith(std::nullopt, dockSlot, slotColumn);
}

AppIconDeviceScene showcaseSceneOf(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement) {
    return showcaseApplyPlacement(placement, baseSceneOf(entry));
}

// Without a hinge there is no separate cover scene, and the entry's main scene is returned.
AppIconDeviceScene showcaseOuterSceneOf(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement) {
    if (!entry.hinge) return showcaseSceneOf(entry, placement);
    return showcaseApplyPlacement(placement, phoneDock(duoOuterScene()));
}

ShowcaseStage ShowcaseStage::forDevice(const ShowcaseCatalogEntry& entry, const AppIconDeviceScene& scene,
                                       std::optional<double> floorBackZ, std::optional<double> floorY,
                                       const AppIconDeviceScene& outerScene,
                                       std::vector<ShowcaseCatalogEntry> propPool) {
    ShowcaseStage stage;
    // On a foldable the entry's plain screen is the cover and the inner one becomes the main
    // screen. A hinge without an inner screen isn't enough; such an entry is set up like a rigid
    // device.
    const bool foldable = entry.hinge && entry.innerScreen;
    if (foldable) {
        stage.screen = *entry.innerScreen;
        stage.outerScreen = entry.screen;
        stage.hinge = entry.hinge;
    } else if (entry.screen) {
        stage.screen = *entry.screen;
    }
    if (entry.bounds) stage.bounds = *entry.bounds;
    stage.propPool = std::make_shared<const std::vector<ShowcaseCatalogEntry>>(std::move(propPool));
    stage.floorBackZ = floorBackZ;
    stage.floorY = floorY;
    // Has to follow the bounds assignment, because an entry without bounds is lifted according to
    // the stage's default box.
    stage.restLift = restLiftOf(entry, stage.bounds, floorY);
    stage.lid = entry.lidRig;
    // The screen must be chosen by now, since its proportions shape the layout.
    const IconBoxes main = slotsOn(scene, stage.screen);
    stage.gridIconBox = main.grid;
    stage.dockIconBox = main.dock;
    if (foldable && stage.outerScreen) {
        const IconBoxes outer = slotsOn(outerScene, *stage.outerScreen);
        stage.outerGridIconBox = outer.grid;
        stage.outerDockIconBox = outer.dock;
    }
    return stage;
}

glm::dvec3 ShowcaseStage::anchorLocal(ShowcaseAnchor anchor, std::optional<double> foldDeg) const {
    if (isFoldable()) {
        // No angle means open flat, which is 180 degrees.
        const double angle = foldDeg.value_or(180.0);
        const glm::dmat4 leaf = showcaseFoldLeafMatrix(*hinge, angle);
        glm::dvec3 d = outerScreen->center - hinge->point;
        // Removes the part along the hinge axis, leaving the direction from the hinge across the
        // leaf that carries the cover screen. This relies on a unit axis.
        d -= hinge->axis * glm::dot(d, hinge->axis);
        if (anchor == ShowcaseAnchor::deviceCenter) return posedCentre(bounds, *hinge, leaf, d);
        const double mix = showcaseFoldAnchorMix(angle);
        glm::dvec3 inner = screenPoint(anchor, screen, gridIconBox, dockIconBox);
        // Only a point on the moving leaf's side of the hinge turns with it; one on the fixed side
        // stays.
        if (glm::dot(inner - hinge->point, d) > 0) inner = showcaseTransformPoint(leaf, inner);
        const glm::dvec3 cover = showcaseTransformPoint(leaf, screenPoint(anchor, *outerScreen, outerGridIconBox, outerDockIconBox));
        // Blends from the cover at mix 0 to the inner screen at 1, so the anchor glides between
        // them as the device opens; 0.25 takes three quarters of the cover point.
        return cover * (1 - mix) + inner * mix;
    }
    const glm::dmat4 lidMatrix = lid ? lid->transform(foldDeg) : glm::dmat4(1);
    if (anchor == ShowcaseAnchor::deviceCenter) {
        glm::dvec3 centre = bounds.center();
        // An opened lid changes the height, so y becomes the midpoint between the box's bottom and
        // the screen's moved top edge: 0 and 0.2 give 0.1. The x and z of the box centre are kept.
        if (lid) centre.y = (bounds.min.y + showcaseTransformPoint(lidMatrix, screen.at(0.5, 0)).y) / 2;
        return centre;
    }
    return showcaseTransformPoint(lidMatrix, screenPoint(anchor, screen, gridIconBox, dockIconBox));
}

// Depends on the given pose alone; the stage's restLift isn't added.
glm::dvec3 ShowcaseStage::anchorWorld(ShowcaseAnchor anchor, const ShowcasePoseKey& pose,
                                      std::optional<double> foldDeg) const {
    return showcaseTransformPoint(showcasePoseMatrix(pose), anchorLocal(anchor, foldDeg));
}

ShowcaseStage showcaseStageFor(const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement,
                               std::optional<double> floorBackZ, std::optional<double> floorY,
                               std::vector<ShowcaseCatalogEntry> propPool) {
    return ShowcaseStage::forDevice(entry, showcaseSceneOf(entry, placement), floorBackZ, floorY,
                                    showcaseOuterSceneOf(entry, placement), std::move(propPool));
}

std::optional<double> showcaseFloorYOf(const std::vector<ShowcaseCatalogEntry>& catalog) {
    const auto backdrop = firstBackdropWithBounds(catalog);
    if (!backdrop) return std::nullopt;
    return (*backdrop)->bounds->min.y;
}

// Uses the same backdrop as the floor height, so both limits describe one set; a min z of -2 gives
// -1.65.
std::optional<double> showcaseFloorBackZOf(const std::vector<ShowcaseCatalogEntry>& catalog) {
    const auto backdrop = firstBackdropWithBounds(catalog);
    if (!backdrop) return std::nullopt;
    return (*backdrop)->bounds->min.z + 0.35;
}

// Prop entries are copied into the stage's own list.
ShowcaseStage showcaseStageInCatalog(const std::vector<ShowcaseCatalogEntry>& catalog,
                                     const ShowcaseCatalogEntry& entry, const ShowcaseIconPlacement& placement) {
    std::vector<ShowcaseCatalogEntry> props;
    for (const ShowcaseCatalogEntry& candidate : catalog) {
        if (candidate.kind == ShowcaseAssetKind::prop) props.push_back(candidate);
    }
    return showcaseStageFor(entry, placement, showcaseFloorBackZOf(catalog), showcaseFloorYOf(catalog),
                            std::move(props));
}

}  // namespace vd
