// The process-wide holder of the Showcase workspace state. The screens and the project drive it;
// the scene providers read it to lay pending gesture values over the timeline.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/workspace/showcase_workspace_state.h"

#include <string>

namespace vd {

// Every operation tells the watchers, even when the new value equals the old one: the ticker and
// the screens react to each call (the hover flag alone guards against repeats).
template <>
inline bool sameProviderValue<ShowcaseWorkspaceState>(const ShowcaseWorkspaceState&, const ShowcaseWorkspaceState&) {
    return false;
}

class ShowcaseWorkspaceNotifier : public Notifier<ShowcaseWorkspaceState> {
  public:
    ShowcaseWorkspaceState build(Ref&) override { return {}; }

    // Opens on a session at time 0 with nothing selected or pending; loop and zoom are kept.
    ShowcaseWorkspaceState open(const std::string& sessionId);
    // Clamps to the timeline's length, snaps to its frame grid and drops the pending values.
    ShowcaseWorkspaceState seek(double tMs, const ShowcaseTimeline& timeline);
    // A playhead past the timeline's end (after the video was shortened) goes to the end, as seek
    // puts it; anywhere else it stays and nothing is published.
    ShowcaseWorkspaceState keepInside(const ShowcaseTimeline& timeline);
    // The playback ticker's time, taken as it is.
    ShowcaseWorkspaceState advanceTo(int64_t tMs);
    ShowcaseWorkspaceState play();
    ShowcaseWorkspaceState pause();
    ShowcaseWorkspaceState togglePlay();
    ShowcaseWorkspaceState setLoop(bool value);
    ShowcaseWorkspaceState setZoom(double value);

    // add: toggles `ref` in the selection; otherwise the selection becomes exactly `ref`.
    ShowcaseWorkspaceState select(const ShowcaseKeyRef& ref, bool add = false);
    // Repeated refs are kept once, at their first place.
    ShowcaseWorkspaceState setSelection(const ShowcaseKeySelection& selection);
    ShowcaseWorkspaceState clearSelection();

    ShowcaseWorkspaceState setPendingCamera(const ShowcasePendingCamera& key);
    // Ends a camera gesture: drops the pending lens and blur as well.
    ShowcaseWorkspaceState clearPendingCamera();
    ShowcaseWorkspaceState setPendingLens(const ShowcaseLensKey& key);
    ShowcaseWorkspaceState clearPendingLens();
    ShowcaseWorkspaceState setPendingBlur(const ShowcaseBlurKey& key);
    ShowcaseWorkspaceState clearPendingBlur();

    // Turning focus editing off drops the pending lens and blur and the ruler hover.
    ShowcaseWorkspaceState setFocusEditing(bool value);
    // Only a change is published.
    ShowcaseWorkspaceState setFocusRulerHovered(bool value);

  private:
    ShowcaseWorkspaceState put(ShowcaseWorkspaceState next);
};

extern const NotifierProvider<ShowcaseWorkspaceNotifier> showcaseWorkspaceProvider;

}  // namespace vd
