#include "ui/showcase/viewport_tools/showcase_viewport_tools.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/async/timeout.h"
#include "framework/logging/log.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/analytics/analytics_service.h"
#include "services/export/showcase/showcase_export_size.h"
#include "services/export/state/showcase_export_preferences.h"
#include "services/showcase/camera/showcase_focus.h"
#include "services/showcase/camera/showcase_framing.h"
#include "services/showcase/camera/showcase_view_gestures.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/services/analytics_providers.h"
#include "state/showcase/edit_scope/showcase_edit_commits.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/scene/showcase_view_timeline.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "ui/showcase/viewport_tools/showcase_focus_commits.h"
#include "ui/showcase/viewport_tools/showcase_focus_geometry.h"
#include "ui/showcase/viewport_tools/showcase_focus_painter.h"
#include "ui/showcase/viewport_tools/showcase_region_painter.h"

#include <QEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <exception>

namespace vd {
namespace {

using namespace std::chrono_literals;

constexpr int kWheelKeyDelayMs = 250;
// One wheel notch (120 eighths of a degree) counts as 100 px of scrolling.
constexpr double kPixelsPerNotch = 100;

Task<std::optional<double>> rendererPick(QPointF offset) {
    std::optional<ShowcasePick> picked;
    try {
        Task<std::optional<ShowcasePick>> task = ShowcaseRenderer::instance().pick(offset);
        picked = co_await std::move(task);
    } catch (const std::exception& error) {
        logDebug("[showcase]", std::string("focus pick failed: ").append(error.what()));
    }
    if (!picked) co_return std::nullopt;
    co_return picked->distanceM;
}

bool zoomKeyHeld(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) != 0;
}

bool blurModeIs(const std::optional<ShowcaseTimeline>& timeline, ShowcaseBlurMode mode) {
    return timeline && timeline->settings.blurMode == mode;
}

}  // namespace

ShowcaseViewportTools::ShowcaseViewportTools(ProviderContainer& providers, QWidget& view, std::function<QRectF()> frame)
    : QObject(&view),
      _providers(providers),
      _view(view),
      _frame(std::move(frame)),
      _pick(rendererPick),
      _blurView([&view] { view.update(); }) {
    setObjectName(QStringLiteral("showcase-input"));
    _view.setMouseTracking(true);
    _view.setAttribute(Qt::WA_AcceptTouchEvents, false);
    _view.installEventFilter(this);

    _wheelTimer = new QTimer(this);
    _wheelTimer->setSingleShot(true);
    _wheelTimer->setInterval(kWheelKeyDelayMs);
    connect(_wheelTimer, &QTimer::timeout, this, [this] { keyPendingCamera(); });

    _toggle = new QToolButton(&_view);
    _toggle->setObjectName(QStringLiteral("showcase-focus-toggle"));
    _toggle->setCheckable(true);
    _toggle->setAutoRaise(true);
    _toggle->setFixedSize(30, 30);
    // Engaged in the theme's accent, as every other active tool.
    watchProvider(*_toggle, _providers, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _toggle->setStyleSheet(QStringLiteral("QToolButton { background: rgba(30, 30, 32, 217); color: white; "
                                              "border-radius: 8px; font-size: 15px; }"
                                              "QToolButton:checked { background: %1; }")
                                   .arg(QColor::fromRgba(palette.accent).name(QColor::HexArgb)));
    });
    connect(_toggle, &QToolButton::clicked, this, [this] {
        auto& workspace = _providers.notifier(showcaseWorkspaceProvider);
        workspace.setFocusEditing(!_providers.read(showcaseWorkspaceProvider).focusEditing);
    });

    QPointer<ShowcaseViewportTools> self(this);
    const auto repaint = [self](const auto&) {
        if (!self) return;
        self->syncToggle();
        self->_view.update();
    };
    watchProvider(_view, providers, showcaseWorkspaceProvider, repaint);
    watchProvider(_view, providers, showcaseTimelineProvider, repaint);
    watchProvider(_view, providers, showcaseFocusMarkProvider, repaint);
    watchProvider(_view, providers, showcaseRegionBlurProvider, repaint);
}

ShowcaseViewportTools::~ShowcaseViewportTools() {
    // A wheel burst still waiting is dropped with the view, never keyed from here.
    *_alive = false;
    _wheelTimer->stop();
}

// ---- Camera gestures ----

std::optional<ShowcasePendingCamera> ShowcaseViewportTools::baseCamera() const {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) return std::nullopt;
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    if (workspace.pendingCamera) return workspace.pendingCamera;
    return showcaseCameraKeyAt(*timeline, static_cast<double>(workspace.playheadMs));
}

void ShowcaseViewportTools::pauseIfPlaying() {
    if (_providers.read(showcaseWorkspaceProvider).playing) _providers.notifier(showcaseWorkspaceProvider).pause();
}

void ShowcaseViewportTools::gesture(const OrbitOp& orbitOp, const FreeOp& freeOp) {
    const std::optional<ShowcasePendingCamera> base = baseCamera();
    if (!base) return;
    pauseIfPlaying();
    const ShowcasePendingCamera next = std::holds_alternative<ShowcaseOrbitKey>(*base)
                                           ? ShowcasePendingCamera(orbitOp(std::get<ShowcaseOrbitKey>(*base)))
                                           : ShowcasePendingCamera(freeOp(std::get<ShowcaseFreeKey>(*base)));
    // A step that leaves the camera as it is (a sideways wheel, a dolly at its limit) starts no
    // pending camera, so it can never turn into a camera key of its own.
    if (!_providers.read(showcaseWorkspaceProvider).pendingCamera && next == *base) return;
    _providers.notifier(showcaseWorkspaceProvider).setPendingCamera(next);
}

void ShowcaseViewportTools::keyPendingCamera() {
    _wheelTimer->stop();
    const ShowcaseWorkspaceState workspace = _providers.read(showcaseWorkspaceProvider);
    if (!workspace.pendingCamera) return;
    const ShowcasePendingCamera pending = *workspace.pendingCamera;
    const int64_t at = workspace.playheadMs;
    commit(
        [&pending, at](const ShowcaseTimeline& timeline) {
            const ShowcaseKeyValue value = std::visit([](const auto& key) { return ShowcaseKeyValue(key); }, pending);
            return showcaseWriteTrackValue(timeline, ShowcaseTrackId::camera, at, value);
        },
        localized("Set camera keyframe"));
    _providers.notifier(showcaseWorkspaceProvider).clearPendingCamera();
    if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(_providers))
        static_cast<void>(analytics->trackFeatureUsed("showcase_keyframe", std::string("viewport")));
}

void ShowcaseViewportTools::commit(const std::function<ShowcaseTimeline(const ShowcaseTimeline&)>& update,
                                   const QString& label) {
    commitShowcaseEdit(_providers, &_view, update, label.toStdString());
}

void ShowcaseViewportTools::onPointerDown(QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons,
                                          bool shift) {
    _lastPointer = position;
    if (startFocusDrag(position, button, shift) || startRegionDrag(position, button)) {
        _dragButtons = Qt::NoButton;
        updateCursor();
        return;
    }
    _dragButtons = buttons;
    _panDrag = (buttons & Qt::RightButton) || shift;
}

void ShowcaseViewportTools::onPointerMove(QPointF position, bool shift) {
    const QPointF delta = position - _lastPointer;
    if (_focusDrag) {
        moveFocusDrag(position, shift);
    } else if (_regionDrag) {
        moveRegionDrag(position);
    } else if (_dragButtons != Qt::NoButton && !delta.isNull()) {
        if (_panDrag) {
            const QSizeF size = _frame().size();
            gesture([&](const ShowcaseOrbitKey& k) { return showcaseOrbitPan(k, delta, size); },
                    [&](const ShowcaseFreeKey& k) { return showcaseFreePan(k, delta, size); });
        } else {
            gesture([&](const ShowcaseOrbitKey& k) { return showcaseOrbitBy(k, delta); },
                    [&](const ShowcaseFreeKey& k) { return showcaseFreeOrbitBy(k, delta); });
        }
    }
    _lastPointer = position;
}

void ShowcaseViewportTools::onPointerUp(bool cancelled) {
    if (_focusDrag) {
        endFocusDrag(cancelled);
    } else if (!_regionDrag) {
        const Qt::MouseButtons was = std::exchange(_dragButtons, Qt::NoButton);
        if (was != Qt::NoButton) keyPendingCamera();
    } else {
        endRegionDrag(cancelled);
    }
    updateCursor();
}

void ShowcaseViewportTools::cancelPointer() {
    if (_focusDrag || _regionDrag || _dragButtons != Qt::NoButton) onPointerUp(true);
}

void ShowcaseViewportTools::onWheel(QPointF pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase,
                                    Qt::KeyboardModifiers modifiers) {
    switch (phase) {
        case Qt::ScrollBegin:
            _lastPanZoomScale = 1.0;
            return;
        case Qt::ScrollUpdate:
            onPanZoomUpdate(pixelDelta, _lastPanZoomScale, modifiers);
            return;
        case Qt::ScrollEnd:
            keyPendingCamera();
            return;
        case Qt::ScrollMomentum:
            // The glide after the fingers lift is not part of the gesture.
            return;
        case Qt::NoScrollPhase:
            break;
    }
    // Scrolling down (negative wheel angle) moves the camera away.
    const double amount = !pixelDelta.isNull() ? -pixelDelta.y() : -angleDelta.y() / 120.0 * kPixelsPerNotch;
    gesture([amount](const ShowcaseOrbitKey& k) { return showcaseOrbitDolly(k, amount); },
            [amount](const ShowcaseFreeKey& k) { return showcaseFreeDolly(k, amount); });
    _wheelTimer->start();
}

void ShowcaseViewportTools::onPanZoomUpdate(QPointF pan, double scale, Qt::KeyboardModifiers modifiers) {
    const double ratio = scale / _lastPanZoomScale;
    _lastPanZoomScale = scale;
    if (pan.y() != 0 && zoomKeyHeld(modifiers)) {
        // Fingers moving up (a negative delta) move the camera away.
        const double amount = -pan.y();
        gesture([amount](const ShowcaseOrbitKey& k) { return showcaseOrbitDolly(k, amount); },
                [amount](const ShowcaseFreeKey& k) { return showcaseFreeDolly(k, amount); });
    } else if (!pan.isNull()) {
        const QSizeF size = _frame().size();
        gesture([&](const ShowcaseOrbitKey& k) { return showcaseOrbitPan(k, pan, size); },
                [&](const ShowcaseFreeKey& k) { return showcaseFreePan(k, pan, size); });
    }
    if (std::abs(ratio - 1) > 0.0001) {
        gesture([ratio](const ShowcaseOrbitKey& k) { return showcaseOrbitPinch(k, ratio); },
                [ratio](const ShowcaseFreeKey& k) { return showcaseFreePinch(k, ratio); });
    }
}

// ---- Focus mark ----

int ShowcaseViewportTools::exportFrameHeight() const {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    if (!timeline) return 1080;
    const int height =
        showcaseExportSize(timeline->settings.aspect, _providers.read(showcaseExportResolutionProvider)).height();
    return height > 0 ? height : 1080;
}

std::optional<ShowcaseViewportTools::FocusGeometry> ShowcaseViewportTools::focusGeometry() const {
    if (!_providers.read(showcaseWorkspaceProvider).focusEditing) return std::nullopt;
    if (!blurModeIs(_providers.read(showcaseTimelineProvider), ShowcaseBlurMode::focus)) return std::nullopt;
    const std::optional<ShowcaseFocusMark>& mark = _providers.read(showcaseFocusMarkProvider);
    const QRectF frame = _frame();
    if (!mark || frame.isEmpty()) return std::nullopt;
    const std::optional<QPointF> point = showcaseFrameOffset(mark->camera, frame, mark->focusWorld);
    if (!point) return std::nullopt;
    return FocusGeometry{*point, showcaseApertureRingRadius(mark->lens.fStop), *mark};
}

bool ShowcaseViewportTools::startFocusDrag(QPointF position, Qt::MouseButton button, bool shift) {
    if (button != Qt::LeftButton) return false;
    const std::optional<FocusGeometry> geometry = focusGeometry();
    if (!geometry) return false;
    const std::optional<ShowcaseFocusHandle> hit = showcaseFocusHit(position, geometry->point, geometry->ringRadius);
    if (!hit) return false;
    pauseIfPlaying();
    _focusDrag = hit;
    _focusDragPoint = hit == ShowcaseFocusHandle::crosshair ? std::optional<QPointF>(geometry->point) : std::nullopt;
    _focusGrab = position - geometry->point;
    _focusAccumulator = geometry->mark.lens.focusOffsetM;
    _fineFocus = shift;
    _view.update();
    return true;
}

void ShowcaseViewportTools::moveFocusDrag(QPointF position, bool shift) {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    switch (*_focusDrag) {
        case ShowcaseFocusHandle::crosshair:
            _focusDragPoint = position - _focusGrab;
            _view.update();
            return;
        case ShowcaseFocusHandle::ring: {
            const std::optional<FocusGeometry> geometry = focusGeometry();
            if (!geometry || !timeline) return;
            const double fStop = showcaseFStopForRingRadius(QLineF(position, geometry->point).length());
            const ShowcaseLensKey base =
                workspace.pendingLens ? *workspace.pendingLens : showcaseLensKeyAt(*timeline, workspace.playheadMs);
            if (base.fStop != fStop)
                _providers.notifier(showcaseWorkspaceProvider).setPendingLens(base.copyWith(fStop));
            return;
        }
        case ShowcaseFocusHandle::ruler: {
            if (!timeline) return;
            if (shift != _fineFocus) {
                _fineFocus = shift;
                _view.update();
            }
            const double step = _fineFocus ? 0.0001 : 0.001;
            _focusAccumulator += (position.x() - _lastPointer.x()) / 6 * step;
            const double offset = showcaseSnapFocusOffset(_focusAccumulator, step);
            const ShowcaseLensKey base =
                workspace.pendingLens ? *workspace.pendingLens : showcaseLensKeyAt(*timeline, workspace.playheadMs);
            if (base.focusOffsetM != offset)
                _providers.notifier(showcaseWorkspaceProvider).setPendingLens(base.copyWith(std::nullopt, offset));
            return;
        }
    }
}

void ShowcaseViewportTools::endFocusDrag(bool cancelled) {
    const ShowcaseFocusHandle handle = *std::exchange(_focusDrag, std::nullopt);
    if (handle == ShowcaseFocusHandle::ring || handle == ShowcaseFocusHandle::ruler) {
        const std::optional<ShowcaseLensKey> pending = _providers.read(showcaseWorkspaceProvider).pendingLens;
        const int64_t at = _providers.read(showcaseWorkspaceProvider).playheadMs;
        _providers.notifier(showcaseWorkspaceProvider).clearPendingLens();
        if (!cancelled && pending) {
            const bool ring = handle == ShowcaseFocusHandle::ring;
            commit(
                [&pending, at, ring](const ShowcaseTimeline& timeline) {
                    const ShowcaseLensKey current = showcaseLensKeyAt(timeline, at);
                    const ShowcaseLensKey next =
                        ring ? current.copyWith(pending->fStop) : current.copyWith(std::nullopt, pending->focusOffsetM);
                    return showcaseWriteTrackValue(timeline, ShowcaseTrackId::lens, at, next);
                },
                ring ? localized("Set aperture") : localized("Focus"));
        }
        _fineFocus = false;
        _view.update();
        return;
    }
    if (handle == ShowcaseFocusHandle::crosshair && !cancelled && _focusDragPoint) {
        // The mark stays where it was dropped until the pick has answered.
        Task<void> task = focusAt(*_focusDragPoint);
        static_cast<void>(task);
        return;
    }
    _focusDragPoint.reset();
    _view.update();
}

Task<void> ShowcaseViewportTools::focusAt(QPointF position) {
    const std::shared_ptr<bool> alive = _alive;
    const QRectF frame = _frame();
    if (frame.isEmpty()) {
        _focusDragPoint.reset();
        co_return;
    }
    const QPointF offset = (position - frame.topLeft()) * _view.devicePixelRatioF();
    std::optional<std::optional<double>> picked;
    try {
        Task<std::optional<double>> pick = _pick(offset);
        Task<std::optional<std::optional<double>>> timed = withTimeout(std::move(pick), 3000ms);
        picked = co_await std::move(timed);
    } catch (const std::exception& error) {
        if (*alive) logDebug("[showcase]", std::string("focus pick failed: ").append(error.what()));
    }
    if (!*alive || _providers.isDisposed()) co_return;
    _focusDragPoint.reset();
    _view.update();
    const std::optional<ShowcaseFocusMark> mark = _providers.read(showcaseFocusMarkProvider);
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    if (!mark || !timeline) co_return;
    const double distance = picked && *picked ? **picked : glm::length(mark->camera.position - mark->focusWorld);
    const std::optional<glm::dvec3> ray = showcaseFrameRay(mark->camera, frame, position);
    if (!ray) co_return;
    const glm::dvec3 world = mark->camera.position + *ray * distance;
    const std::optional<glm::dvec3> local = showcaseFocusLocal(mark->pose, world);
    if (!local) co_return;
    const int64_t at = _providers.read(showcaseWorkspaceProvider).playheadMs;
    const glm::dvec3 point = *local;
    commit(
        [at, point](const ShowcaseTimeline& t) {
            const ShowcaseLensKey next = showcaseLensKeyAt(t, at).copyWith(std::nullopt, 0.0, point);
            return showcaseWriteTrackValue(t, ShowcaseTrackId::lens, at, next);
        },
        localized("Set focus"));
}

void ShowcaseViewportTools::onDoubleTap(QPointF position) {
    if (!blurModeIs(_providers.read(showcaseTimelineProvider), ShowcaseBlurMode::focus)) return;
    if (const std::optional<FocusGeometry> geometry = focusGeometry();
        geometry && showcaseFocusRulerHitRect(geometry->point, geometry->ringRadius).contains(position)) {
        commitShowcaseFocusOffset(_providers, &_view, [](double) { return 0.0; });
        return;
    }
    Task<void> task = focusAt(position);
    static_cast<void>(task);
}

// ---- Blur region ----

std::optional<ShowcaseBlurKey> ShowcaseViewportTools::regionEditing() const {
    if (!_providers.read(showcaseWorkspaceProvider).focusEditing || _frame().isEmpty()) return std::nullopt;
    return _providers.read(showcaseRegionBlurProvider);
}

bool ShowcaseViewportTools::startRegionDrag(QPointF position, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return false;
    const std::optional<ShowcaseBlurKey> key = regionEditing();
    if (!key) return false;
    const std::optional<ShowcaseRegionHandle> hit = showcaseRegionHit(position, _frame(), *key);
    if (!hit) return false;
    pauseIfPlaying();
    _regionDrag = hit;
    _regionStart = key;
    _regionPress = position;
    _view.update();
    return true;
}

void ShowcaseViewportTools::moveRegionDrag(QPointF position) {
    if (!_regionStart) return;
    const QRectF frame = _frame();
    const ShowcaseBlurKey& start = *_regionStart;
    ShowcaseBlurKey next;
    switch (*_regionDrag) {
        case ShowcaseRegionHandle::move:
            next = showcaseRegionCentredAt(start, frame,
                                           showcaseRegionOnFrame(frame, start).centre + (position - _regionPress));
            break;
        case ShowcaseRegionHandle::resize:
            next = showcaseRegionThrough(start, frame, position);
            break;
        case ShowcaseRegionHandle::draw:
            if (QLineF(position, _regionPress).length() < 6) return;
            next = showcaseRegionThrough(showcaseRegionCentredAt(start, frame, _regionPress), frame, position);
            break;
    }
    _providers.notifier(showcaseWorkspaceProvider).setPendingBlur(next);
}

void ShowcaseViewportTools::endRegionDrag(bool cancelled) {
    const std::optional<ShowcaseBlurKey> pending = _providers.read(showcaseWorkspaceProvider).pendingBlur;
    const int64_t at = _providers.read(showcaseWorkspaceProvider).playheadMs;
    _providers.notifier(showcaseWorkspaceProvider).clearPendingBlur();
    _regionDrag.reset();
    _regionStart.reset();
    _view.update();
    if (cancelled || !pending) return;
    commit(
        [&pending, at](const ShowcaseTimeline& timeline) {
            return showcaseWriteTrackValue(timeline, ShowcaseTrackId::blur, at, ShowcaseKeyValue(*pending));
        },
        localized("Blur region"));
}

// ---- Hover, cursor, toggle ----

void ShowcaseViewportTools::onHover(QPointF position) {
    const std::optional<ShowcaseBlurKey> region = regionEditing();
    const std::optional<ShowcaseRegionHandle> regionHover =
        region ? showcaseRegionHit(position, _frame(), *region) : std::nullopt;
    const std::optional<FocusGeometry> geometry = focusGeometry();
    const std::optional<ShowcaseFocusHandle> focusHover =
        geometry ? showcaseFocusHit(position, geometry->point, geometry->ringRadius) : std::nullopt;
    const bool changed = regionHover != _regionHover || focusHover != _focusHover;
    _regionHover = regionHover;
    _focusHover = focusHover;
    _providers.notifier(showcaseWorkspaceProvider).setFocusRulerHovered(focusHover == ShowcaseFocusHandle::ruler);
    if (changed) {
        updateCursor();
        _view.update();
    }
}

void ShowcaseViewportTools::onLeave() {
    _providers.notifier(showcaseWorkspaceProvider).setFocusRulerHovered(false);
    if (_regionHover || _focusHover) {
        _regionHover.reset();
        _focusHover.reset();
        updateCursor();
        _view.update();
    }
}

void ShowcaseViewportTools::updateCursor() {
    const std::optional<ShowcaseFocusHandle> focus = _focusDrag ? _focusDrag : _focusHover;
    const std::optional<ShowcaseRegionHandle> region = _regionDrag ? _regionDrag : _regionHover;
    if (focus == ShowcaseFocusHandle::ruler)
        _view.setCursor(Qt::SizeHorCursor);
    else if (_focusDrag)
        _view.setCursor(Qt::ClosedHandCursor);
    else if (_focusHover)
        _view.setCursor(Qt::OpenHandCursor);
    else if (region == ShowcaseRegionHandle::draw)
        _view.setCursor(Qt::CrossCursor);
    else if (_regionDrag)
        _view.setCursor(Qt::ClosedHandCursor);
    else if (_regionHover)
        _view.setCursor(Qt::OpenHandCursor);
    else
        _view.unsetCursor();
}

void ShowcaseViewportTools::placeToggle() {
    const QRectF frame = _frame();
    _toggle->move(static_cast<int>(std::lround(frame.right() - 8 - _toggle->width())),
                  static_cast<int>(std::lround(frame.top() + 8)));
}

void ShowcaseViewportTools::syncToggle() {
    const std::optional<ShowcaseTimeline>& timeline = _providers.read(showcaseTimelineProvider);
    const bool shown = timeline && timeline->settings.blurMode != ShowcaseBlurMode::off;
    _toggle->setVisible(shown);
    if (!shown) return;
    const bool region = timeline->settings.blurMode == ShowcaseBlurMode::region;
    _toggle->setToolTip(region ? localized("Blur region") : localized("Focus"));
    _toggle->setText(region ? QStringLiteral("\u25cc") : QStringLiteral("\u25ce"));
    _toggle->setChecked(_providers.read(showcaseWorkspaceProvider).focusEditing);
    placeToggle();
    _toggle->raise();
}

// ---- Painting ----

void ShowcaseViewportTools::paintFrame(QPainter& painter, const QRectF& frame, const QImage& image) {
    const std::optional<ShowcaseBlurKey>& key = _providers.read(showcaseRegionBlurProvider);
    painter.drawImage(frame, _blurView.blurred(image, key));
}

void ShowcaseViewportTools::paintOverlays(QPainter& painter) {
    const ShowcaseWorkspaceState& workspace = _providers.read(showcaseWorkspaceProvider);
    if (!workspace.focusEditing) return;
    const QRectF frame = _frame();
    if (const std::optional<ShowcaseBlurKey>& key = _providers.read(showcaseRegionBlurProvider);
        key && !frame.isEmpty())
        ShowcaseRegionPainter{frame, *key, _regionDrag}.paint(painter);

    if (!blurModeIs(_providers.read(showcaseTimelineProvider), ShowcaseBlurMode::focus)) return;
    const std::optional<ShowcaseFocusMark>& mark = _providers.read(showcaseFocusMarkProvider);
    if (!mark) return;
    const std::optional<QPointF> point =
        _focusDragPoint ? _focusDragPoint : showcaseFrameOffset(mark->camera, frame, mark->focusWorld);
    if (!point) return;
    ShowcaseFocusPainter focus;
    focus.point = *point;
    focus.ringRadius = showcaseApertureRingRadius(mark->lens.fStop);
    focus.fStop = mark->lens.fStop;
    focus.font = _view.font();
    focus.dragged = _focusDrag;
    focus.focusOffsetM = mark->lens.focusOffsetM;
    focus.fine = _fineFocus;
    if (const std::optional<ShowcaseShot>& shot = _providers.read(showcaseShotProvider)) {
        const ShowcaseLens& lens = shot->renderState.lens;
        const ShowcaseDepthOfField dof = showcaseDepthOfField(lens.focusDistanceM, lens.fStop, lens.dofScale,
                                                              mark->camera.focalLengthMm, exportFrameHeight());
        focus.nearOffsetM = dof.nearOffsetM;
        focus.farOffsetM = dof.farOffsetM;
    }
    focus.nearTag = localized("Near");
    focus.farTag = localized("Far");
    focus.paint(painter);
}

// ---- Events ----

bool ShowcaseViewportTools::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &_view) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A second button pressed during a drag belongs to that drag.
            if (mouse->buttons() != mouse->button()) return true;
            onPointerDown(mouse->position(), mouse->button(), mouse->buttons(), mouse->modifiers() & Qt::ShiftModifier);
            return true;
        }
        case QEvent::MouseButtonDblClick: {
            // Takes the place of the second press: the first press and release already ran as a
            // click, which changed nothing.
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton) onDoubleTap(mouse->position());
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() == Qt::NoButton) {
                onHover(mouse->position());
                return false;
            }
            onPointerMove(mouse->position(), mouse->modifiers() & Qt::ShiftModifier);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->buttons() != Qt::NoButton) return true;
            onPointerUp(false);
            onHover(mouse->position());
            return true;
        }
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            onWheel(wheel->pixelDelta(), wheel->angleDelta(), wheel->phase(), wheel->modifiers());
            return true;
        }
        case QEvent::NativeGesture: {
            auto* native = static_cast<QNativeGestureEvent*>(event);
            switch (native->gestureType()) {
                case Qt::BeginNativeGesture:
                    _lastPanZoomScale = 1.0;
                    break;
                case Qt::ZoomNativeGesture:
                    // The event carries the change of scale since the previous one.
                    onPanZoomUpdate(QPointF(), _lastPanZoomScale * (1 + native->value()), native->modifiers());
                    break;
                case Qt::PanNativeGesture:
                    onPanZoomUpdate(native->delta(), _lastPanZoomScale, native->modifiers());
                    break;
                case Qt::EndNativeGesture:
                    keyPendingCamera();
                    break;
                default:
                    return false;
            }
            return true;
        }
        case QEvent::Leave:
            onLeave();
            return false;
        case QEvent::Hide:
            cancelPointer();
            return false;
        case QEvent::Resize:
        case QEvent::Show:
            QTimer::singleShot(0, this, [this] { syncToggle(); });
            return false;
        default:
            return false;
    }
}

}  // namespace vd
