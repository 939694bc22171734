#include "ui/widgets/tessaryn_popover.h"
#include "ui/widgets/tour_anchor_registry.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_host.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vd {

namespace {
constexpr const char* kControllerProperty = "vd_popover_controller";

QPointF anchorPoint(const QRectF& rect, Qt::Alignment alignment) {
    const double x = alignment & Qt::AlignLeft    ? rect.left()
                     : alignment & Qt::AlignRight ? rect.right()
                                                  : rect.center().x();
    const double y = alignment & Qt::AlignTop      ? rect.top()
                     : alignment & Qt::AlignBottom ? rect.bottom()
                                                   : rect.center().y();
    return {x, y};
}
}  // namespace

QPointF acceptedPopoverDrag(const QRectF& content, const QRectF& frame, const QPointF& delta) {
    if (content.isEmpty() || frame.isEmpty()) return delta;
    const double minLeft = frame.left() - content.width() + 40;
    const double maxLeft = frame.right() - 40;
    const double maxTop = frame.bottom() - 40;
    if (minLeft > maxLeft || frame.top() > maxTop) return {0, 0};
    const QRectF moved = content.translated(delta);
    const double left = std::clamp(moved.left(), minLeft, maxLeft);
    const double top = std::clamp(moved.top(), frame.top(), maxTop);
    return {left - content.left(), top - content.top()};
}

TessarynPopoverController* showTessarynPopover(QWidget* content, QWidget* context,
                                               std::optional<TessarynPopoverFollow> follow,
                                               std::function<bool()> keepOpen, std::optional<double> left,
                                               std::function<void()> onDismiss, std::optional<double> top) {
    OverlayHost* host = OverlayHost::of(context);
    if (!host) return nullptr;
    auto* controller = new TessarynPopoverController();
    controller->setParent(host);
    controller->_follow = std::move(follow);
    controller->_left = left;
    controller->_top = top;
    controller->_onDismiss = std::move(onDismiss);
    controller->_keepOpen = std::move(keepOpen);
    // The popover adds no panel: the content brings its own look.
    auto* frame = new QWidget();
    frame->setAttribute(Qt::WA_NoSystemBackground);
    TourAnchorRegistry::avoid(frame, QStringLiteral("popover"));
    frame->setProperty(kControllerProperty, QVariant::fromValue<QObject*>(controller));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    controller->_frame = frame;
    host->insert(frame, OverlayLayer::popups);
    QObject::connect(host, &OverlayHost::resized, controller, [controller] { controller->place(); });
    if (controller->_follow && controller->_follow->target) {
        for (QWidget* w = controller->_follow->target; w && w != host->target(); w = w->parentWidget())
            w->installEventFilter(controller);
    }
    controller->place();
    QPointer<TessarynPopoverController> guard(controller);
    controller->_outside = OverlayHost::watchOutsidePresses({frame}, [guard](QMouseEvent&) {
        if (!guard) return;
        if (guard->_keepOpen && guard->_keepOpen()) return;
        guard->dismiss();
    });
    return controller;
}

void TessarynPopoverController::place() {
    if (!_frame) return;
    const QSize size = _frame->sizeHint();
    QPointF topLeft;
    if (_follow) {
        QWidget* target = _follow->target;
        if (!target || !target->isVisible()) {
            _frame->hide();
            return;
        }
        const QRectF targetRect(target->mapTo(_frame->parentWidget(), QPoint(0, 0)), QSizeF(target->size()));
        const QPointF at = anchorPoint(targetRect, _follow->targetAnchor) + _follow->offset + _dragOffset;
        topLeft = at - anchorPoint(QRectF(QPointF(0, 0), QSizeF(size)), _follow->followerAnchor);
        _frame->show();
    } else {
        topLeft = QPointF(_left.value_or(0) + _dragOffset.x(), _top ? *_top + _dragOffset.y() : 0.0);
    }
    _frame->setGeometry(QRect(topLeft.toPoint(), size));
}

void TessarynPopoverController::drag(const QPointF& delta) {
    if (!_frame || !_frame->parentWidget()) return;
    const QPointF accepted =
        acceptedPopoverDrag(QRectF(_frame->geometry()), QRectF(_frame->parentWidget()->rect()), delta);
    if (accepted.isNull()) return;
    _dragOffset += accepted;
    place();
}

bool TessarynPopoverController::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
    }
    return false;
}

void TessarynPopoverController::dismiss() {
    if (!_frame) return;
    QPointer<QWidget> frame = _frame;
    _frame = nullptr;
    _outside.close();
    frame->hide();
    frame->deleteLater();
    const auto onDismiss = std::move(_onDismiss);
    deleteLater();
    if (onDismiss) onDismiss();
}

// ---- drag handle

TessarynPopoverDragHandle::TessarynPopoverDragHandle(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

TessarynPopoverController* TessarynPopoverDragHandle::scope() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        const QVariant value = w->property(kControllerProperty);
        if (value.isValid()) return qobject_cast<TessarynPopoverController*>(value.value<QObject*>());
    }
    return nullptr;
}

QSize TessarynPopoverDragHandle::sizeHint() const {
    return {28, 14};
}

void TessarynPopoverDragHandle::showEvent(QShowEvent* event) {
    // Content is usually built before it joins its popover: the scope is known once shown.
    setFixedHeight(scope() ? 14 : 0);
    QWidget::showEvent(event);
}

void TessarynPopoverDragHandle::mousePressEvent(QMouseEvent* event) {
    if (!scope()) {
        event->ignore();
        return;
    }
    _dragging = true;
    _last = event->globalPosition();
    setCursor(Qt::ClosedHandCursor);
}

void TessarynPopoverDragHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!_dragging) return;
    const QPointF now = event->globalPosition();
    if (TessarynPopoverController* controller = scope()) controller->drag(now - _last);
    _last = now;
}

void TessarynPopoverDragHandle::mouseReleaseEvent(QMouseEvent*) {
    _dragging = false;
    setCursor(Qt::OpenHandCursor);
}

void TessarynPopoverDragHandle::paintEvent(QPaintEvent*) {
    if (!scope()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(_palette.textFaint));
    // Centred, 2.2 px below the strip's top (alignment y = -0.6 of the 11 px of free height).
    painter.drawRoundedRect(QRectF((width() - 28) / 2.0, 2.2, 28, 3), 2, 2);
}

}  // namespace vd
