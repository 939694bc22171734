// How every row of the Showcase inspector writes the Showcase: a click, choice or typed value is
// one undo step; a drag writes live and ends as one step from the value before it to the value
// after it. A value goes into a track without keys as one key at 0, else as a key at the playhead.
#pragma once

#include "framework/providers/provider_container.h"
#include "services/showcase/editing/showcase_track_id.h"
#include "services/showcase/timeline/showcase_timeline.h"
#include "state/showcase/workspace/showcase_workspace_state.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vd {

class ShowcaseInspectorEditRoad {
  public:
    // `context` locates the edit scope of every commit; the road does not own it.
    ShowcaseInspectorEditRoad(ProviderContainer& providers, const QObject* context);
    ~ShowcaseInspectorEditRoad();
    ShowcaseInspectorEditRoad(const ShowcaseInspectorEditRoad&) = delete;
    ShowcaseInspectorEditRoad& operator=(const ShowcaseInspectorEditRoad&) = delete;

    ProviderContainer& providers() const { return _providers; }
    const QObject* context() const { return _context; }

    // The Showcase of the studio now; none when no AppIcon document is open.
    std::optional<ShowcaseTimeline> current() const;
    // The playhead now, in whole milliseconds.
    int64_t at() const;

    // Holds the current Showcase as the gesture's start unless one is held; returns what is held.
    std::optional<ShowcaseTimeline> start();
    // One undo step outside a gesture; a live, unrecorded write inside one.
    void change(const ShowcaseTimeline& next, const std::string& label);
    // One undo step from the gesture's start to the current Showcase; nothing when they match.
    void end(const std::string& label);
    // Drops a held gesture without writing: the Showcase was replaced from elsewhere (a tool, a
    // preset, another session) and that value wins.
    void abandon();
    bool gestureHeld() const { return _gestureStart.has_value(); }
    const std::optional<ShowcaseTimeline>& gestureStart() const { return _gestureStart; }
    // The value the running gesture last wrote live; an equal current Showcase is our own write.
    const std::optional<ShowcaseTimeline>& lastLive() const { return _lastLive; }

    ShowcaseTimeline writeTrack(const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                                const ShowcaseKeyValue& value) const;
    // The camera track written from change(base camera); a held viewport camera is cleared
    // right after the current event.
    ShowcaseTimeline writeCamera(const ShowcaseTimeline& timeline,
                                 const std::function<ShowcasePendingCamera(const ShowcasePendingCamera&)>& change);
    // The camera that camera edits start from: the held base, the pending viewport camera, or
    // the camera at the playhead.
    ShowcasePendingCamera cameraNow(const ShowcaseTimeline& timeline) const;
    // The hinge or lid angle the device shows at `tMs`, in degrees within 0 .. 180.
    double foldAngleAt(const ShowcaseTimeline& timeline, double tMs) const;
    // The look detaches from settings edited by hand.
    static ShowcaseSettings lit(ShowcaseSettings settings);

    // Every commit label passes through the translation table.
    static std::string localizedLabel(const std::string& label);

  private:
    void commit(const ShowcaseTimeline& next, const std::string& label);

    ProviderContainer& _providers;
    QPointer<const QObject> _context;
    QObject _queue;  // receiver of the queued pending-camera clear
    std::optional<ShowcaseTimeline> _gestureStart;
    std::optional<ShowcasePendingCamera> _cameraBase;
    std::optional<ShowcaseTimeline> _lastLive;
};

}  // namespace vd
