/*
 * Writes inspector edits into the studio's Showcase and decides how they reach the undo history.
 * start() holds the Showcase from before a drag, change() then writes live, and end() turns the
 * whole drag into one commit; without a held start, change() commits at once. writeTrack and
 * writeCamera just compute a new timeline, which the caller must hand to change().
 */
#include "ui/showcase/inspector/showcase_inspector_edit_road.h"

#include "core/l10n/localized.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/scene/showcase_evaluator.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <QTimer>

#include <algorithm>
#include <variant>

namespace vd {

ShowcaseInspectorEditRoad::ShowcaseInspectorEditRoad(ProviderContainer& providers, const QObject* context)
    : _providers(providers), _context(context) {}

ShowcaseInspectorEditRoad::~ShowcaseInspectorEditRoad() = default;

std::string ShowcaseInspectorEditRoad::localizedLabel(const std::string& label) {
    return localized(QString::fromStdString(label)).toStdString();
}

std::optional<ShowcaseTimeline> ShowcaseInspectorEditRoad::current() const {
    return _providers.read(appIconStudioProvider).showcase;
}

// Read live, so it can differ from the playhead a build captured earlier.
int64_t ShowcaseInspectorEditRoad::at() const {
    return _providers.read(showcaseWorkspaceProvider).playheadMs;
}

std::optional<ShowcaseTimeline> ShowcaseInspectorEditRoad::start() {
    // A repeated start keeps the first value, so the undo step still reaches back to the beginning
    // of the drag.
    if (!_gestureStart) _gestureStart = current();
    return _gestureStart;
}

void ShowcaseInspectorEditRoad::commit(const ShowcaseTimeline& next, const std::string& label) {
    // The edit ignores the Showcase it is given and returns `next` whole. The label is translated
    // here, so callers pass it untranslated.
    commitShowcaseEdit(
        _providers, _context.data(), [next](const ShowcaseTimeline&) { return next; }, localizedLabel(label));
}

void ShowcaseInspectorEditRoad::change(const ShowcaseTimeline& next, const std::string& label) {
    if (!_gestureStart) {
        commit(next, label);
        // The edit is complete, so the next camera edit must pick its base afresh.
        _cameraBase.reset();
        return;
    }
    // Set before the write, so lastLive() already matches if something reacts during setShowcase.
    _lastLive = next;
    _providers.notifier(appIconStudioProvider).setShowcase(next);
}

void ShowcaseInspectorEditRoad::end(const std::string& label) {
    // Both values are copied before the fields are cleared and the start is put back. For a drag
    // from 20 over 25 to 35, the Showcase returns to 20 and then 35 is committed, so one undo
    // leads to 20.
    const std::optional<ShowcaseTimeline> start = _gestureStart;
    const std::optional<ShowcaseTimeline> final = current();
    _gestureStart.reset();
    _cameraBase.reset();
    _lastLive.reset();
    if (!start || !final) return;
    // Put the start back unrecorded so the one step runs from start to final.
    _providers.notifier(appIconStudioProvider).setShowcase(*start);
    commit(*final, label);
}

// A later end() finds no start and writes nothing, while a change() before the next start()
// commits its own step.
void ShowcaseInspectorEditRoad::abandon() {
    _gestureStart.reset();
    _cameraBase.reset();
    _lastLive.reset();
}

ShowcaseTimeline ShowcaseInspectorEditRoad::writeTrack(const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                                                       const ShowcaseKeyValue& value) const {
    // The gesture's start decides, not the live timeline. On an empty track with the playhead at
    // 1500, the first live write adds a key at 0; judged by that result, the second write would
    // add another at 1500.
    const ShowcaseTimeline& reference = _gestureStart ? *_gestureStart : timeline;
    if (showcaseTrackKeys(reference, track).empty())
        return showcaseWithKeyframe(timeline, track, ShowcaseAnyKeyframe{0, value, ShowcaseEasing::ease()});
    return showcaseWriteTrackValue(timeline, track, at(), value);
}

ShowcasePendingCamera ShowcaseInspectorEditRoad::cameraNow(const ShowcaseTimeline& timeline) const {
    if (_cameraBase) return *_cameraBase;
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    if (workspace.pendingCamera) return *workspace.pendingCamera;
    return showcaseCameraKeyAt(timeline, static_cast<double>(workspace.playheadMs));
}

ShowcaseTimeline ShowcaseInspectorEditRoad::writeCamera(
    const ShowcaseTimeline& timeline,
    const std::function<ShowcasePendingCamera(const ShowcasePendingCamera&)>& change) {
    // The base stays fixed during a gesture and `change` is applied to it, not to the previous
    // result: offsets of 5 and then 8 give base plus 8, not plus 13.
    if (!_cameraBase) _cameraBase = cameraNow(timeline);
    if (_providers.read(showcaseWorkspaceProvider).pendingCamera) {
        // After the handler that writes the camera, so its write and commit still see the pending one.
        ProviderContainer* providers = &_providers;
        // With `_queue` as receiver, the call is dropped if the road is destroyed first.
        QTimer::singleShot(0, &_queue,
                           [providers] { providers->notifier(showcaseWorkspaceProvider).clearPendingCamera(); });
    }
    const ShowcasePendingCamera next = change(*_cameraBase);
    // Carries whichever camera key type is held over into the general key value.
    const ShowcaseKeyValue value = std::visit([](const auto& key) { return ShowcaseKeyValue(key); }, next);
    return writeTrack(timeline, ShowcaseTrackId::camera, value);
}

double ShowcaseInspectorEditRoad::foldAngleAt(const ShowcaseTimeline& timeline, double tMs) const {
    // The stage's angle is preferred; without a stage or an angle from it, the fold track is
    // sampled and clamped, so 190 becomes 180.
    if (const std::optional<ShowcaseStage>& stage = _providers.read(showcaseStageProvider))
        if (const std::optional<double> angle = showcaseFoldAt(timeline, tMs, *stage)) return *angle;
    return std::clamp(ShowcaseFoldKey::sample(timeline.fold, tMs).angleDeg(), 0.0, 180.0);
}

// Works on its own copy, so the caller's settings keep their look.
ShowcaseSettings ShowcaseInspectorEditRoad::lit(ShowcaseSettings settings) {
    settings.lookId.reset();
    return settings;
}

}  // namespace vd
