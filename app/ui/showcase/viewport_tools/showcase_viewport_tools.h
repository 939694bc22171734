// The Showcase viewport's pointer layer and overlays. Mouse drags orbit or pan the camera, the
// wheel dollies it, trackpad two-finger moves pan and pinches zoom; each gesture shows live through
// the workspace's pending camera and ends as one "Set camera keyframe" step at the playhead. With
// focus editing on, presses on the focus mark or the blur region edit those instead. The view
// calls paintFrame and paintOverlays from its paint event; the rest hooks in by event filter.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/provider_container.h"
#include "services/showcase/camera/showcase_focus_mark.h"
#include "services/showcase/timeline/showcase_blur_key.h"
#include "state/showcase/workspace/showcase_workspace_state.h"
#include "ui/showcase/viewport_tools/showcase_region_blur_view.h"
#include "ui/showcase/viewport_tools/showcase_region_geometry.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QTimer;
class QToolButton;
class QWidget;

namespace vd {

class ShowcaseViewportTools : public QObject {
    Q_OBJECT
  public:
    // Distance in metres from the camera to the surface under a physical pixel of the live
    // texture, or none.
    using Pick = std::function<Task<std::optional<double>>(QPointF offset)>;

    // `frame` gives the frame rectangle in the view's coordinates. The tools live as the view's child.
    ShowcaseViewportTools(ProviderContainer& providers, QWidget& view, std::function<QRectF()> frame);
    ~ShowcaseViewportTools() override;

    void setPick(Pick pick) { _pick = std::move(pick); }

    // The live picture in the frame, with the region blur of the Showcase.
    void paintFrame(QPainter& painter, const QRectF& frame, const QImage& image);
    // The focus mark and the blur region, while focus editing is on.
    void paintOverlays(QPainter& painter);

    // A pointer gesture cut short (the view hidden mid-drag): a camera drag keys, overlay edits
    // are dropped.
    void cancelPointer();

    struct FocusGeometry {
        QPointF point;
        double ringRadius = 0;
        ShowcaseFocusMark mark;
    };
    std::optional<FocusGeometry> focusGeometry() const;
    std::optional<ShowcaseBlurKey> regionEditing() const;
    std::optional<ShowcaseFocusHandle> focusDragHandle() const { return _focusDrag; }
    std::optional<ShowcaseRegionHandle> regionDragHandle() const { return _regionDrag; }
    bool fineFocus() const { return _fineFocus; }
    int exportFrameHeight() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    using OrbitOp = std::function<ShowcaseOrbitKey(const ShowcaseOrbitKey&)>;
    using FreeOp = std::function<ShowcaseFreeKey(const ShowcaseFreeKey&)>;

    std::optional<ShowcasePendingCamera> baseCamera() const;
    void gesture(const OrbitOp& orbitOp, const FreeOp& freeOp);
    void keyPendingCamera();
    void pauseIfPlaying();

    void onPointerDown(QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons, bool shift);
    void onPointerMove(QPointF position, bool shift);
    void onPointerUp(bool cancelled);
    void onHover(QPointF position);
    void onLeave();
    void onWheel(QPointF pixelDelta, QPoint angleDelta, Qt::ScrollPhase phase, Qt::KeyboardModifiers modifiers);
    void onPanZoomUpdate(QPointF pan, double scale, Qt::KeyboardModifiers modifiers);
    void onDoubleTap(QPointF position);

    bool startFocusDrag(QPointF position, Qt::MouseButton button, bool shift);
    void moveFocusDrag(QPointF position, bool shift);
    void endFocusDrag(bool cancelled);
    Task<void> focusAt(QPointF position);

    bool startRegionDrag(QPointF position, Qt::MouseButton button);
    void moveRegionDrag(QPointF position);
    void endRegionDrag(bool cancelled);

    void updateCursor();
    void placeToggle();
    void syncToggle();
    void commit(const std::function<ShowcaseTimeline(const ShowcaseTimeline&)>& update, const QString& label);

    ProviderContainer& _providers;
    QWidget& _view;
    std::function<QRectF()> _frame;
    Pick _pick;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    // Camera gestures.
    Qt::MouseButtons _dragButtons = Qt::NoButton;
    bool _panDrag = false;
    double _lastPanZoomScale = 1.0;
    QTimer* _wheelTimer = nullptr;
    QPointF _lastPointer;

    // Focus mark.
    std::optional<ShowcaseFocusHandle> _focusDrag;
    std::optional<QPointF> _focusDragPoint;
    QPointF _focusGrab;
    std::optional<ShowcaseFocusHandle> _focusHover;
    double _focusAccumulator = 0;
    bool _fineFocus = false;

    // Blur region.
    std::optional<ShowcaseRegionHandle> _regionDrag;
    std::optional<ShowcaseRegionHandle> _regionHover;
    std::optional<ShowcaseBlurKey> _regionStart;
    QPointF _regionPress;

    ShowcaseRegionBlurView _blurView;
    QToolButton* _toggle = nullptr;
};

}  // namespace vd
