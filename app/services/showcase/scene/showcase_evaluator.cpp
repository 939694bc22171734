/*
 * Turns a timeline, a time and a stage into one complete shot. evaluateShowcase clamps the time,
 * then works in a fixed order: the device pose comes first, the camera is placed from that pose,
 * and focus and blur are measured from the finished camera. The podium and prop layout feed both
 * the pose and the prop instances, and come from a per-thread cache that holds one result. The
 * remaining settings are copied into the shot, some of them only when the screen kind or blur mode
 * calls for them.
 */
#include "services/showcase/scene/showcase_evaluator.h"

#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/camera/showcase_framing.h"
#include "services/showcase/scene/showcase_fold_geometry.h"
#include "services/showcase/scene/showcase_lights.h"
#include "services/showcase/scene/showcase_scene_math.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// The podium and prop layout depend only on the props, the stage's geometry and pool, the pose
// at 0 ms and the length, yet cost up to 80 tries a prop: keep the last one per thread, keyed on
// those values (a stage is rebuilt often with equal contents, so identity would miss).
struct PropsInputs {
    ShowcaseProps props;
    ShowcaseBounds bounds;
    ShowcaseScreenGeometry screen;
    std::optional<double> floorY;
    std::optional<double> floorBackZ;
    // Holding the pool here keeps it alive while it is a key, so an equal pointer in the
    // comparison below cannot be a new pool at a reused address.
    std::shared_ptr<const std::vector<ShowcaseCatalogEntry>> pool;
    ShowcasePoseKey poseAtStart;
    int64_t durationMs = 0;

    // The pool comes last and by pointer first, so the entry-by-entry comparison runs only when
    // everything else matches and the pools are distinct objects. Both pools must then be
    // non-null.
    bool operator==(const PropsInputs& other) const {
        return props == other.props && bounds == other.bounds && screen == other.screen && floorY == other.floorY &&
               floorBackZ == other.floorBackZ && poseAtStart == other.poseAtStart && durationMs == other.durationMs &&
               (pool == other.pool || *pool == *other.pool);
    }
};

// hasLayout stays false when the pool is empty or when the props neither scatter nor ask for a
// podium; evaluateShowcase then leaves the shot without prop instances.
struct PropsScene {
    std::optional<ShowcasePodium> podium;
    ShowcasePropLayout layout;
    bool hasLayout = false;
};

// The whole stage is passed on to the podium and layout functions, but the cache key holds only
// some of its fields. If either function starts to depend on another stage field, that field must
// join PropsInputs, or a stale layout is returned.
PropsScene computePropsScene(const PropsInputs& in, const ShowcaseStage& stage) {
    PropsScene scene;
    const std::vector<ShowcaseCatalogEntry>& pool = *stage.propPool;
    if (pool.empty()) return scene;
    if (in.props.podium) scene.podium = showcasePodiumFor(pool, in.props, showcasePoseMatrix(in.poseAtStart), stage);
    if (!in.props.scatters() && !in.props.podium) return scene;
    // The podium is fitted to the unraised pose because its lift is not known before; the props
    // are then laid out around the device as it stands on top.
    ShowcasePoseKey raised = in.poseAtStart;
    if (scene.podium) raised.y += scene.podium->lift;
    scene.layout = showcasePropLayout(pool, in.durationMs, scene.podium, in.props, showcasePoseMatrix(raised), stage);
    scene.hasLayout = true;
    return scene;
}

// The device track sampled, from where the model stands at rest.
ShowcasePoseKey restingPoseAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage) {
    // The podium's lift is left out on purpose: this pose is part of the key from which the podium
    // is computed, so only showcaseDevicePoseAt may add it.
    ShowcasePoseKey pose = ShowcasePoseKey::sample(timeline.device, tMs);
    pose.y += stage.restLift;
    return pose;
}

// The reference points into per-thread storage, and a later call on the same thread with other
// inputs overwrites what it shows. evaluateShowcase can hold it across showcaseDevicePoseAt
// because that call passes the same timeline and stage.
const PropsScene& propsSceneOf(const ShowcaseTimeline& timeline, const ShowcaseStage& stage) {
    thread_local std::optional<PropsInputs> lastInputs;
    thread_local PropsScene lastScene;
    static const PropsScene kNone;
    if (!timeline.settings.props) return kNone;
    PropsInputs inputs{*timeline.settings.props,
                       stage.bounds,
                       stage.screen,
                       stage.floorY,
                       stage.floorBackZ,
                       stage.propPool,
                       restingPoseAt(timeline, 0, stage),
                       timeline.settings.durationMs};
    // The key is replaced only after the scene is computed, so if the computation throws, the old
    // key still describes the old scene. With one slot, two timelines with different props
    // evaluated in turn on one thread recompute at each switch.
    if (!lastInputs || !(*lastInputs == inputs)) {
        lastScene = computePropsScene(inputs, stage);
        lastInputs = std::move(inputs);
    }
    return lastScene;
}

}  // namespace

// Only the height changes, so a lifted camera looks at its target from a new angle and distance.
// With the floor at 0, a camera at y = -0.1 moves to 0.02.
ShowcaseCamera showcaseAboveFloor(const ShowcaseCamera& camera, std::optional<double> floorY) {
    if (!floorY || camera.position.y >= *floorY + 0.02) return camera;
    ShowcaseCamera lifted = camera;
    lifted.position.y = *floorY + 0.02;
    return lifted;
}

// A lid takes precedence over a hinge and receives an empty angle when the track has no keys, so
// it settles the resting angle itself. A hinge without keys counts as fully open, 180 degrees.
std::optional<double> showcaseFoldAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage) {
    std::optional<double> angle;
    if (!timeline.fold.empty()) angle = std::clamp(ShowcaseFoldKey::sample(timeline.fold, tMs).angleDeg(), 0.0, 180.0);
    if (stage.lid) return stage.lid->angle(angle);
    if (stage.hinge) return angle.value_or(180.0);
    return std::nullopt;
}

// The lift comes from the pose at 0 ms and is the same at every time, so the device's own vertical
// movement is kept on top of it.
ShowcasePoseKey showcaseDevicePoseAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage) {
    ShowcasePoseKey pose = restingPoseAt(timeline, tMs, stage);
    const PropsScene& propsScene = propsSceneOf(timeline, stage);
    if (propsScene.podium && propsScene.podium->lift != 0) pose.y += propsScene.podium->lift;
    return pose;
}

// In orbit mode the pose must already include the podium's lift, since the anchor is placed
// through it; free mode ignores the pose.
ShowcaseCameraFrame showcaseCameraAt(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage,
                                     const ShowcasePoseKey& pose) {
    const std::optional<double> fold = showcaseFoldAt(timeline, tMs, stage);
    const double ratio = showcaseAspectRatio(timeline.settings.aspect);
    ShowcaseCameraFrame frame;
    if (timeline.settings.cameraMode == ShowcaseCameraMode::free) {
        const ShowcaseFreeKey key = ShowcaseFreeKey::sample(timeline.free, tMs);
        frame.camera =
            showcaseFrameForAspect(ShowcaseCamera{key.position, key.target, showcaseRadians(key.rollDeg), key.focalMm}, ratio);
        frame.framedPoint = key.target;
    } else {
        ShowcaseOrbitKey key = ShowcaseOrbitKey::sample(timeline.orbit, tMs);
        const glm::dvec3 anchor = stage.anchorWorld(key.anchor, pose, fold);
        // The sampled key is a local copy, so the distance can be adapted to the aspect ratio
        // before the camera is built from it.
        key.distanceM *= showcaseAspectFactor(ratio);
        frame.camera = showcaseOrbitCamera(anchor, key, ratio);
        frame.framedPoint = anchor;
    }
    // The floor limit comes last, after either mode has placed the camera; framedPoint is not
    // moved with it.
    frame.camera = showcaseAboveFloor(frame.camera, stage.floorY);
    return frame;
}

ShowcaseShot evaluateShowcase(const ShowcaseTimeline& timeline, double tMs, const ShowcaseStage& stage) {
    const ShowcaseSettings& s = timeline.settings;
    // NaN is caught first because clamp would let it through to the samplers and to llround. In a
    // 5000 ms timeline, -50 becomes 0 and 9000 becomes 5000.
    const double t = std::isnan(tMs) ? 0.0 : std::clamp(tMs, 0.0, static_cast<double>(s.durationMs));
    const PropsScene& propsScene = propsSceneOf(timeline, stage);

    const ShowcasePoseKey pose = showcaseDevicePoseAt(timeline, t, stage);
    const ShowcaseCameraFrame frame = showcaseCameraAt(timeline, t, stage, pose);
    const ShowcaseCamera& camera = frame.camera;
    const ShowcaseLensKey lensKey = ShowcaseLensKey::sample(timeline.lens, t);
    const ShowcaseIconKey iconKey = ShowcaseIconKey::sample(timeline.icon, t);
    const double d = glm::distance(camera.position, frame.framedPoint);
    const glm::dmat4 poseMatrix = showcasePoseMatrix(pose);
    // Without a usable focus point the lens focuses on the framed point, at the distance left
    // after the floor limit.
    const double focus = showcaseFocusDistance(camera, poseMatrix, lensKey.focusPoint).value_or(d);
    const double focal = camera.focalLengthMm / 1000.0;

    ShowcaseShot shot;
    ShowcaseRenderState& state = shot.renderState;
    state.camera = camera;
    double dofScale = 0;
    if (s.blurMode == ShowcaseBlurMode::focus) {
        // Depth of field is weakened in close-ups, once magnification exceeds 0.2. A 50 mm lens at
        // 0.25 m gives 0.05 / 0.2 = 0.25, so r = 0.8 and the scale is 0.64; at 1.05 m r is 4 and
        // the scale stays 1. The lower bound keeps the divisor positive when the camera is within
        // a focal length of the point.
        const double magnification = focal / std::max(d - focal, 0.0001);
        const double r = 0.2 / magnification;
        dofScale = r >= 1 ? 1 : r * r;
    }
    // A negative focus offset cannot bring the focus nearer than 1.1 focal lengths, 55 mm for a 50
    // mm lens.
    state.lens = {std::max(1.1 * focal, focus + lensKey.focusOffsetM), lensKey.fStop, dofScale};
    state.devicePose = poseMatrix;
    const bool appIconMain = std::holds_alternative<AppIconScreen>(s.screen);
    state.icon = {iconKey.slot,
                  iconKey.scale,
                  {iconKey.offsetX, iconKey.offsetY},
                  iconKey.glow,
                  appIconMain ? iconKey.opacity : 0.0};

    const std::optional<double> fold = showcaseFoldAt(timeline, t, stage);
    state.foldAngleDeg = fold;
    // A hinged device without an outer screen takes the other branch and keeps its inner screen
    // fully on.
    if (fold && stage.outerScreen) {
        const ShowcaseFoldScreens screens = showcaseFoldScreens(*fold);
        state.outerOn = screens.outerOn;
        state.outerBlur = screens.outerBlur;
        state.innerOn = screens.innerOn;
        state.innerBlur = screens.innerBlur;
        state.outerIconOpacity = std::holds_alternative<AppIconScreen>(s.outerScreen) ? iconKey.opacity : 0.0;
        state.throughGlass = s.foldThroughGlass;
    } else {
        state.innerOn = stage.lid ? stage.lid->brightness(fold) : 1.0;
    }
    state.keyboardBacklight = stage.lid ? s.keyboardBacklight : 0.0;
    if (propsScene.hasLayout) shot.propInstances = showcasePropsAt(propsScene.layout, t, s.durationMs);
    // These transforms keep the order of propInstances, so one index addresses the same prop in
    // both lists.
    state.props.reserve(shot.propInstances.size());
    for (const ShowcasePropInstance& prop : shot.propInstances) state.props.push_back(prop.transform);

    shot.backdropColor = ShowcaseBackdropKey::sample(timeline.backdrop, t).color;
    if (s.light) shot.keyLight = showcaseKeyLightOf(*s.light);
    ShowcaseScreenLook& look = shot.screenLook;
    look.wallpaperFill = s.wallpaperFill;
    look.wallpaperImage = s.wallpaperImage;
    look.iconPlacement = s.iconPlacement;
    look.decoyStyle = s.decoyStyle;
    look.decoyIcons = s.decoyIcons;
    look.decoyNames = s.decoyNames;
    if (appIconMain) look.iconLayerSlot = iconKey.slot;
    // This centre is in the model's own frame and does not include the pose, so the accent lights
    // get the same point at every time.
    const glm::dvec3 centre = stage.bounds.center();
    if (s.rimLight) shot.accentLights.push_back(showcaseAccentLightOf(*s.rimLight, centre));
    if (s.fillLight) shot.accentLights.push_back(showcaseAccentLightOf(*s.fillLight, centre));
    if (s.blurMode == ShowcaseBlurMode::region) shot.blurRegion = ShowcaseBlurKey::sample(timeline.blur, t);

    shot.deviceId = s.deviceId;
    shot.finishId = s.finishId;
    shot.environmentId = s.environmentId;
    shot.environmentRotationDeg = s.environmentRotationDeg;
    shot.environmentIntensity = s.environmentIntensity;
    shot.aspect = s.aspect;
    shot.backdropGradient = s.backdropGradient;
    shot.backdropImage = s.backdropImage;
    shot.backdropMode = s.backdropMode;
    // Rounded from the clamped time, so it stays within the timeline even when the caller's time
    // did not.
    shot.timeMs = std::llround(t);
    shot.screen = s.screen;
    shot.outerScreen = s.outerScreen;
    shot.iconOpacity = iconKey.opacity;
    shot.grade = s.grade.value_or(ShowcaseGrade{});
    shot.envFill = s.envFill;
    return shot;
}

}  // namespace vd
