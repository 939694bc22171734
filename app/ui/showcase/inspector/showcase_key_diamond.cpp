/*
 * Draws the small diamond that shows whether a track has a key at the playhead, and adds or
 * removes that key when clicked. A click reads the playhead afresh, decides between adding and
 * removing, and hands the commit a function from the old timeline to the new one. The value of an
 * added key is what the track shows at that moment, including a camera move not yet stored. The
 * diamond does not keep the edit road alive, and a click after the road is gone does nothing.
 */
#include "ui/showcase/inspector/showcase_key_diamond.h"

#include "framework/canvas/to_qcolor.h"
#include "services/analytics/analytics_service.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/services/analytics_providers.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/inspector/showcase_inspector_edit_road.h"

#include <nlohmann/json.hpp>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <variant>

namespace vd {

QString showcaseDiamondKey(ShowcaseTrackId track) {
    const std::string text = showcaseTrackIdText(track);  // "ShowcaseTrackId.camera"
    const size_t dot = text.find('.');
    // "ShowcaseTrackId.camera" has its dot at 15, so the text from 16 on gives
    // "showcase-diamond-camera". Without a dot, npos + 1 wraps to 0 and the whole text is used.
    return QStringLiteral("showcase-diamond-") + QString::fromStdString(text.substr(dot + 1));
}

void paintShowcaseDiamond(QPainter& painter, const QRectF& box, const QColor& colour, bool filled) {
    // The shorter side sets the size, so the diamond stays regular and centred in an oblong box.
    // The outline is stroked along the path and reaches half its 1.5 px width beyond it, so a
    // caller has to leave a margin.
    const double half = std::min(box.width(), box.height()) / 2;
    const QPointF c = box.center();
    QPainterPath path;
    path.moveTo(c.x(), c.y() - half);
    path.lineTo(c.x() + half, c.y());
    path.lineTo(c.x(), c.y() + half);
    path.lineTo(c.x() - half, c.y());
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (filled) {
        painter.fillPath(path, colour);
    } else {
        painter.setPen(QPen(colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

namespace {

// The value the track shows at tMs in `timeline`, as a key of its own kind.
ShowcaseKeyValue valueAt(const ShowcaseInspectorEditRoad& road, const ShowcaseTimeline& timeline, ShowcaseTrackId track,
                         int64_t tMs) {
    const double t = static_cast<double>(tMs);
    switch (track) {
        case ShowcaseTrackId::camera: {
            // A pending camera takes precedence over the timeline, so the key stores the view the
            // user has set up rather than the one sampled at tMs.
            const auto& pending = road.providers().read(showcaseWorkspaceProvider).pendingCamera;
            const ShowcasePendingCamera camera = pending ? *pending : showcaseCameraKeyAt(timeline, t);
            return std::visit([](const auto& key) { return ShowcaseKeyValue(key); }, camera);
        }
        case ShowcaseTrackId::lens:
            return ShowcaseLensKey::sample(timeline.lens, t);
        case ShowcaseTrackId::device:
            return ShowcasePoseKey::sample(timeline.device, t);
        case ShowcaseTrackId::icon:
            return ShowcaseIconKey::sample(timeline.icon, t);
        case ShowcaseTrackId::backdrop:
            return ShowcaseBackdropKey::sample(timeline.backdrop, t);
        case ShowcaseTrackId::fold:
            // The fold angle comes from the road instead of a plain sample of the track.
            return ShowcaseFoldKey{road.foldAngleAt(timeline, t)};
        case ShowcaseTrackId::blur:
            return ShowcaseBlurKey::sample(timeline.blur, t);
    }
    return ShowcaseLensKey{};
}

}  // namespace

ShowcaseKeyDiamond::ShowcaseKeyDiamond(std::shared_ptr<ShowcaseInspectorEditRoad> road, ShowcaseTrackId track,
                                       const ShowcaseTimeline& timeline, int64_t tMs, const TessarynPalette& palette,
                                       QWidget* parent)
    : QWidget(parent),
      _road(road),
      _track(track),
      _t(tMs),
      _keyed(showcaseTrackKeyedAt(timeline, track, tMs)),
      _accent(toQColor(palette.accent)),
      _secondary(toQColor(palette.textSecondary)) {
    setObjectName(showcaseDiamondKey(track));
    setFixedSize(kSize + 2 * kMargin, kSize + 2 * kMargin);
    setCursor(Qt::PointingHandCursor);
    setToolTip(_keyed ? tr("Remove keyframe") : tr("Add keyframe"));
}

void ShowcaseKeyDiamond::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintShowcaseDiamond(painter, QRectF(kMargin, kMargin, kSize, kSize), _keyed ? _accent : _secondary, _keyed);
}

void ShowcaseKeyDiamond::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
}

void ShowcaseKeyDiamond::tap() {
    // The local shared pointer keeps the road alive through the whole tap, which the raw pointer
    // captured by the update below depends on.
    const std::shared_ptr<ShowcaseInspectorEditRoad> road = _road.lock();
    if (!road) return;
    ProviderContainer& providers = road->providers();
    const ShowcaseTrackId track = _track;
    // During playback the card may have been made for an earlier playhead: the key goes where
    // the playhead is now.
    const int64_t t = road->at();
    const std::optional<ShowcaseTimeline> current = road->current();
    // The stored state serves while the playhead has not moved or no timeline is available. A
    // diamond made at 1000 with a key, clicked with the playhead at 1200 where there is none, adds
    // a key at 1200.
    const bool keyed = t == _t || !current ? _keyed : showcaseTrackKeyedAt(*current, track, t);
    ShowcaseInspectorEditRoad* roadPtr = road.get();
    ShowcaseTimelineUpdate update;
    if (keyed) {
        update = [track, t](const ShowcaseTimeline& timeline) { return showcaseRemoveKeyframe(timeline, track, t); };
    } else {
        update = [roadPtr, track, t](const ShowcaseTimeline& timeline) {
            return showcaseWithKeyframe(
                timeline, track, ShowcaseAnyKeyframe{t, valueAt(*roadPtr, timeline, track, t), ShowcaseEasing::ease()});
        };
    }
    const std::string label = ShowcaseInspectorEditRoad::localizedLabel(keyed ? "Remove keyframe" : "Add keyframe");
    // The commit may lead to the cards being rebuilt, so the lines after it use only locals and no
    // members.
    commitShowcaseEdit(providers, road->context(), update, label);
    // Cleared only after the commit, because the update reads the pending camera when it runs.
    // Clearing first would store the sampled camera instead.
    if (track == ShowcaseTrackId::camera) providers.notifier(showcaseWorkspaceProvider).clearPendingCamera();
    // Only added keys are counted, and only when an analytics service is present.
    if (!keyed)
        if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(providers))
            (void)analytics->trackFeatureUsed("showcase_keyframe", std::string("inspector"));
}

}  // namespace vd
