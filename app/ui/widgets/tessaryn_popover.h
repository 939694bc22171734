// Floating content over everything, at a window position or following a target widget; closed
// by its controller or by a press outside it (unless the caller keeps it open), and draggable by
// a handle inside its content within limits that keep part of it on screen.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "framework/lifetime/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class ProviderContainer;

struct TessarynPopoverFollow {
    QPointer<QWidget> target;
    Qt::Alignment targetAnchor = Qt::AlignBottom | Qt::AlignRight;
    Qt::Alignment followerAnchor = Qt::AlignTop | Qt::AlignRight;
    QPointF offset{0, 6};
};

// The part of a drag the limits accept: at least 40 px of the content stay inside the frame on
// either side, its top stays between the frame's top and 40 px above its bottom. Where the
// limits leave no room, the content stays where it is.
QPointF acceptedPopoverDrag(const QRectF& content, const QRectF& frame, const QPointF& delta);

class TessarynPopoverController : public QObject {
    Q_OBJECT
  public:
    // At most once: removes the popover and runs onDismiss.
    void dismiss();
    bool isDismissed() const { return _frame == nullptr; }
    QPointF dragOffset() const { return _dragOffset; }
    QWidget* frame() const { return _frame; }
    // Moves by the part of delta the limits accept.
    void drag(const QPointF& delta);

  private:
    friend TessarynPopoverController* showTessarynPopover(QWidget*, QWidget*, std::optional<TessarynPopoverFollow>,
                                                          std::function<bool()>, std::optional<double>,
                                                          std::function<void()>, std::optional<double>);
    TessarynPopoverController() = default;
    void place();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QWidget> _frame;
    std::optional<TessarynPopoverFollow> _follow;
    std::optional<double> _left;
    std::optional<double> _top;
    std::function<void()> _onDismiss;
    std::function<bool()> _keepOpen;
    QPointF _dragOffset;
    Subscription _outside;
};

TessarynPopoverController* showTessarynPopover(QWidget* content, QWidget* context,
                                               std::optional<TessarynPopoverFollow> follow = std::nullopt,
                                               std::function<bool()> keepOpen = {},
                                               std::optional<double> left = std::nullopt,
                                               std::function<void()> onDismiss = {},
                                               std::optional<double> top = std::nullopt);

// A 14 px strip with a grip that drags the popover it is in; nothing outside a popover.
class TessarynPopoverDragHandle : public QWidget {
    Q_OBJECT
  public:
    explicit TessarynPopoverDragHandle(ProviderContainer& container, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    TessarynPopoverController* scope() const;

    TessarynPalette _palette;
    bool _dragging = false;
    QPointF _last;
};

}  // namespace vd
