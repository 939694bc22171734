/*
 * Implements the value operations behind the workspace state: copying with changes, hashing and
 * snapping times to frames. copyWith never alters the state it is called on, which lets the
 * notifier derive each new state from the published one. The hash covers the same fields as the
 * defaulted equality, so equal states hash alike, and a field added to the struct should be
 * considered in both copyWith and hash.
 */
#include "state/showcase/workspace/showcase_workspace_state.h"

#include "framework/values/hash_combine.h"

#include <cmath>
#include <functional>

namespace vd {

size_t showcaseKeyRefHash(const ShowcaseKeyRef& ref) {
    return hashCombine(std::hash<int>{}(static_cast<int>(ref.track)), std::hash<int64_t>{}(ref.tMs));
}

ShowcaseWorkspaceState ShowcaseWorkspaceState::copyWith(
    std::optional<int64_t> newPlayheadMs, std::optional<bool> newPlaying, std::optional<bool> newLoop,
    std::optional<double> newZoom, std::optional<ShowcaseKeySelection> newSelection,
    std::optional<ShowcasePendingCamera> newPendingCamera, std::optional<bool> newFocusEditing,
    std::optional<ShowcaseLensKey> newPendingLens, std::optional<ShowcaseBlurKey> newPendingBlur,
    std::optional<bool> newFocusRulerHovered, bool clearPending, bool clearPendingLens, bool clearPendingBlur) const {
    // Starting from a full copy means a field without a parameter is carried over automatically.
    ShowcaseWorkspaceState next = *this;
    if (newPlayheadMs) next.playheadMs = *newPlayheadMs;
    if (newPlaying) next.playing = *newPlaying;
    if (newLoop) next.loop = *newLoop;
    if (newZoom) next.zoom = *newZoom;
    if (newSelection) next.selection = std::move(*newSelection);
    // The whole optional is moved in, and only when it holds a value, so passing none cannot clear
    // a pending value; that takes the flags below.
    if (newPendingCamera) next.pendingCamera = std::move(newPendingCamera);
    if (newFocusEditing) next.focusEditing = *newFocusEditing;
    if (newPendingLens) next.pendingLens = std::move(newPendingLens);
    if (newPendingBlur) next.pendingBlur = std::move(newPendingBlur);
    if (newFocusRulerHovered) next.focusRulerHovered = *newFocusRulerHovered;
    // The clears run after the assignments, so a clear beats a new value passed in the same call.
    if (clearPending) {
        next.pendingCamera.reset();
        next.pendingLens.reset();
        next.pendingBlur.reset();
    }
    if (clearPendingLens) next.pendingLens.reset();
    if (clearPendingBlur) next.pendingBlur.reset();
    return next;
}

size_t ShowcaseWorkspaceState::hash() const {
    size_t h = std::hash<bool>{}(open);
    h = hashCombine(h, sessionId ? std::hash<std::string>{}(*sessionId) : 0);
    // Adding 1 separates the first door, whose enum value is 0, from no door at all.
    h = hashCombine(h, door ? static_cast<size_t>(*door) + 1 : 0);
    h = hashCombine(h, std::hash<int64_t>{}(playheadMs));
    h = hashCombine(h, std::hash<bool>{}(playing));
    h = hashCombine(h, std::hash<bool>{}(loop));
    h = hashCombine(h, hashDouble(zoom));
    for (const ShowcaseKeyRef& ref : selection) h = hashCombine(h, showcaseKeyRefHash(ref));
    // The variant's index is added so that an orbit key and a free key with the same hash still
    // contribute different amounts.
    h = hashCombine(h, pendingCamera ? std::visit([](const auto& key) { return key.hash(); }, *pendingCamera) +
                                           pendingCamera->index()
                                     : 0);
    h = hashCombine(h, std::hash<bool>{}(focusEditing));
    h = hashCombine(h, pendingLens ? pendingLens->hash() : 0);
    h = hashCombine(h, pendingBlur ? pendingBlur->hash() : 0);
    return hashCombine(h, std::hash<bool>{}(focusRulerHovered));
}

// Requires a non-zero fps. At 30 fps, 50 ms is frame 1.5, which rounds to 2, and frame 2 lies at
// 66.67 ms, giving 67.
int64_t showcaseSnapToFrame(double tMs, int fps) {
    // std::round takes halves away from zero; both divisions stay in floating point.
    const double frame = std::round(tMs * fps / 1000.0);
    return static_cast<int64_t>(std::round(frame * 1000.0 / fps));
}

}  // namespace vd
