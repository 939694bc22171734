/*
 * Lays gesture values over copies of a timeline and leaves the one passed in untouched.
 * showcaseViewTimeline feeds each overlay the result of the one before, so with nothing pending
 * the view equals the document's timeline. showcaseCameraKeyAt goes the other way and reads a
 * camera key out of a timeline.
 */
#include "state/showcase/scene/showcase_view_timeline.h"

namespace vd {

namespace {

template <typename Key>
ShowcaseTrack<Key> singleKey(const Key& value) {
    // A lone key at 0 has no neighbour to ease towards, so its value holds at 0 ms and at 3000 ms
    // alike.
    return {ShowcaseKeyframe<Key>{0, value, ShowcaseEasing::ease()}};
}

ShowcaseSettings withCameraMode(const ShowcaseSettings& settings, ShowcaseCameraMode mode) {
    ShowcaseSettingsChange change;
    change.cameraMode = mode;
    return settings.copyWith(change);
}

}  // namespace

ShowcaseTimeline showcaseWithPendingCamera(const ShowcaseTimeline& timeline, const ShowcasePendingCamera& camera) {
    if (const auto* orbit = std::get_if<ShowcaseOrbitKey>(&camera))
        return timeline.copyWith(withCameraMode(timeline.settings, ShowcaseCameraMode::orbit), singleKey(*orbit));
    // nullopt keeps a part as it is; here it skips the orbit track to reach the free one.
    return timeline.copyWith(withCameraMode(timeline.settings, ShowcaseCameraMode::free), std::nullopt,
                             singleKey(std::get<ShowcaseFreeKey>(camera)));
}

ShowcaseTimeline showcaseWithPendingLens(const ShowcaseTimeline& timeline, const ShowcaseLensKey& lens) {
    return timeline.copyWith(std::nullopt, std::nullopt, std::nullopt, singleKey(lens));
}

ShowcaseTimeline showcaseWithPendingBlur(const ShowcaseTimeline& timeline, const ShowcaseBlurKey& blur) {
    ShowcaseTimeline next = timeline;
    next.blur = singleKey(blur);
    return next;
}

ShowcaseTimeline showcaseViewTimeline(const ShowcaseTimeline& timeline, const ShowcaseWorkspaceState& workspace) {
    // Starts from a full copy, so tracks without a pending value come through unchanged.
    ShowcaseTimeline view = timeline;
    if (workspace.pendingCamera) view = showcaseWithPendingCamera(view, *workspace.pendingCamera);
    if (workspace.pendingLens) view = showcaseWithPendingLens(view, *workspace.pendingLens);
    if (workspace.pendingBlur) view = showcaseWithPendingBlur(view, *workspace.pendingBlur);
    return view;
}

ShowcasePendingCamera showcaseCameraKeyAt(const ShowcaseTimeline& timeline, double tMs) {
    if (timeline.settings.cameraMode == ShowcaseCameraMode::orbit) return ShowcaseOrbitKey::sample(timeline.orbit, tMs);
    return ShowcaseFreeKey::sample(timeline.free, tMs);
}

}  // namespace vd
