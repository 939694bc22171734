/*
 * Carries out the workspace's operations by deriving a new state from the current one and
 * publishing it through put. Apart from open, which builds a fresh state, the operations use
 * copyWith, where an empty argument means "keep this field" and the trailing flags drop pending
 * values. Operations that find nothing to change may return the current state without publishing.
 * Seeking and starting playback discard uncommitted gesture values, whereas pausing and the
 * ticker's advances leave them alone. Times entering through seek are clamped and snapped; those
 * entering through advanceTo are not.
 */
#include "state/showcase/workspace/showcase_workspace_notifier.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// Expects a duration of at least 0, since std::clamp needs ordered bounds. NaN is caught first
// because it would pass through the clamp, and converting it to an integer is undefined.
// Infinities clamp to an end, and fractions are truncated.
int64_t clampTime(double tMs, int64_t durationMs) {
    if (std::isnan(tMs)) return 0;
    return static_cast<int64_t>(std::clamp(tMs, 0.0, static_cast<double>(durationMs)));
}

}  // namespace

// Returns the state just published, so callers can use the result without reading it back.
ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::put(ShowcaseWorkspaceState next) {
    setState(next);
    return next;
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::open(const std::string& sessionId) {
    const ShowcaseWorkspaceState& current = state();
    // Starting from a default state resets every field not set below, including ones added later;
    // anything that should survive reopening must be copied here.
    ShowcaseWorkspaceState next;
    next.open = true;
    next.sessionId = sessionId;
    next.door = ShowcaseDoor::controlBar;
    next.loop = current.loop;
    next.zoom = current.zoom;
    return put(std::move(next));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::seek(double tMs, const ShowcaseTimeline& timeline) {
    // A negative length becomes 0 to keep the clamp bounds ordered, and a non-positive frame rate
    // becomes 30 because the snap divides by it.
    const int64_t duration = std::max<int64_t>(0, timeline.settings.durationMs);
    const int fps = timeline.settings.fps > 0 ? timeline.settings.fps : 30;
    // Clamped before snapping so the frame is found inside the video, and after it because the
    // nearest frame of the last moments may lie past the end.
    const double inside = std::isnan(tMs) ? 0.0 : std::clamp(tMs, 0.0, static_cast<double>(duration));
    // With a length of 1020 at 30 fps, 1020 snaps to frame 31 at 1033, and the second clamp brings
    // it back to 1020. The result can therefore lie off the frame grid at the very end.
    const int64_t snapped = clampTime(static_cast<double>(showcaseSnapToFrame(inside, fps)), duration);
    return put(state().copyWith(snapped, {}, {}, {}, {}, {}, {}, {}, {}, {}, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::keepInside(const ShowcaseTimeline& timeline) {
    if (state().playheadMs <= timeline.settings.durationMs) return state();
    return seek(static_cast<double>(timeline.settings.durationMs), timeline);
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::advanceTo(int64_t tMs) {
    // Leaves clearPending false, so a running gesture's values survive each tick.
    return put(state().copyWith(tMs));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::play() {
    // The final true is clearPending. The playhead is not moved, even when it is at the end.
    return put(state().copyWith({}, true, {}, {}, {}, {}, {}, {}, {}, {}, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::pause() {
    return put(state().copyWith({}, false));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::togglePlay() {
    return state().playing ? pause() : play();
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setLoop(bool value) {
    return put(state().copyWith({}, {}, value));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setZoom(double value) {
    // NaN needs its own case because std::clamp would return it unchanged. Other values are
    // limited to 0.25 .. 8, so 20 becomes 8.
    const double zoom =
        std::isnan(value) ? 1.0 : std::clamp(value, ShowcaseWorkspaceState::kMinZoom, ShowcaseWorkspaceState::kMaxZoom);
    return put(state().copyWith({}, {}, {}, zoom));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::select(const ShowcaseKeyRef& ref, bool add) {
    if (!add) return put(state().copyWith({}, {}, {}, {}, ShowcaseKeySelection{ref}));
    ShowcaseKeySelection selection = state().selection;
    // Erasing keeps the order of the remaining keys, and a newly added key goes last.
    if (const auto at = std::find(selection.begin(), selection.end(), ref); at != selection.end())
        selection.erase(at);
    else
        selection.push_back(ref);
    return put(state().copyWith({}, {}, {}, {}, std::move(selection)));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setSelection(const ShowcaseKeySelection& selection) {
    // The linear search per key makes this quadratic in the selection's size, but preserves the
    // order given.
    ShowcaseKeySelection unique;
    for (const ShowcaseKeyRef& ref : selection)
        if (std::find(unique.begin(), unique.end(), ref) == unique.end()) unique.push_back(ref);
    return put(state().copyWith({}, {}, {}, {}, std::move(unique)));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::clearSelection() {
    // The type must be spelled out: a bare {} would be an empty optional, which keeps the old
    // selection.
    return put(state().copyWith({}, {}, {}, {}, ShowcaseKeySelection{}));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setPendingCamera(const ShowcasePendingCamera& key) {
    return put(state().copyWith({}, {}, {}, {}, {}, key));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::clearPendingCamera() {
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setPendingLens(const ShowcaseLensKey& key) {
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, key));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::clearPendingLens() {
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setPendingBlur(const ShowcaseBlurKey& key) {
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, key));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::clearPendingBlur() {
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, false, false, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setFocusEditing(bool value) {
    if (value) return put(state().copyWith({}, {}, {}, {}, {}, {}, true));
    // Here false is a value, so it switches focus editing and the hover off, while {} leaves a
    // field as it is. The last three flags spare the pending camera and clear only the lens and
    // blur.
    return put(state().copyWith({}, {}, {}, {}, {}, {}, false, {}, {}, false, false, true, true));
}

ShowcaseWorkspaceState ShowcaseWorkspaceNotifier::setFocusRulerHovered(bool value) {
    // The state type never compares as unchanged to the provider, so without this check each
    // repeated hover event would notify watchers.
    if (state().focusRulerHovered == value) return state();
    return put(state().copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, value));
}

const NotifierProvider<ShowcaseWorkspaceNotifier> showcaseWorkspaceProvider;

}  // namespace vd
