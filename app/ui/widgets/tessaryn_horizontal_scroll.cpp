/*
 * Wraps a content widget in a scroll area whose horizontal bar is hidden but still holds the
 * position. The wheel, the drag and the paging animation all write that bar's value, and its
 * signals run refresh(), which works out the edge fade, the arrows and the cursor from hidden().
 * Wheel and mouse input arrives through an event filter on the viewport and the content, while
 * hovering is tracked on the outer widget.
 */
#include "ui/widgets/tessaryn_horizontal_scroll.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <functional>

namespace vd {

namespace {

class EdgeArrow : public QWidget {
  public:
    EdgeArrow(ProviderContainer& container, bool leading, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _leading(leading), _onTap(std::move(onTap)) {
        setFixedSize(24 + 8, 24 + 8);  // room for the shadow
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        new TessarynTooltip(this, container, localized(leading ? "Scroll left" : "Scroll right"), std::nullopt,
                            TooltipPlacement::bottom);
        watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
            _palette = palette;
            update();
        });
    }

  protected:
    void enterEvent(QEnterEvent*) override {
        _hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        _hovered = false;
        update();
    }
    // Presses are the arrow's: a drag starting here does not drag the strip.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the arrow's box cancels the tap; the shadow room around the circle
        // still counts as inside.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(4, 4, 24, 24);
        BoxDecoration decoration;
        decoration.color = _hovered ? _palette.border : TessarynDesignTokens::cardBackgroundOf(_palette);
        decoration.borderColor = _palette.border;
        decoration.borderRadius = 12;
        decoration.shadows = {BoxShadow{0x40000000u, QPointF(0, 1), 6, 0}};
        paintBoxDecoration(painter, circle, decoration);
        paintGlyph(painter, circle, _leading ? 57656 : 57658, 14, argbColor(_palette.textPrimary));
    }

  private:
    bool _leading;
    std::function<void()> _onTap;
    TessarynPalette _palette;
    bool _hovered = false;
};

}  // namespace

TessarynHorizontalScroll::TessarynHorizontalScroll(ProviderContainer& container, QWidget* content, QWidget* parent,
                                                   double fadeWidth, double pageFraction)
    : QWidget(parent), _fadeWidth(fadeWidth), _pageFraction(pageFraction) {
    setAttribute(Qt::WA_Hover);
    _area = new QScrollArea(this);
    _area->setFrameShape(QFrame::NoFrame);
    _area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own width; resized to the viewport, it could leave nothing to scroll.
    _area->setWidgetResizable(false);
    _area->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
    _area->setWidget(content);
    _fade = new QGraphicsOpacityEffect(_area);
    _area->setGraphicsEffect(_fade);
    // Both are watched: the content gets the events over it, the viewport those over bare space
    // beside it.
    _area->viewport()->installEventFilter(this);
    content->installEventFilter(this);
    _leading = new EdgeArrow(
        container, true, [this] { page(-1); }, this);
    _trailing = new EdgeArrow(
        container, false, [this] { page(1); }, this);
    // The animation writes the bar's value, so valueChanged refreshes fade and arrows during
    // paging as it does for a drag.
    _paging.setTargetObject(_area->horizontalScrollBar());
    _paging.setPropertyName("value");
    _paging.setDuration(250);
    _paging.setEasingCurve(QEasingCurve::OutCubic);
    connect(_area->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { refresh(); });
    connect(_area->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { refresh(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Comes last because refresh() uses the fade, the bar and both arrows.
    refresh();
}

// With a range of 0 to 300 and a value of 100 this gives {100, 200}; content that fits gives {0,
// 0}.
std::pair<double, double> TessarynHorizontalScroll::hidden() const {
    const QScrollBar* bar = _area->horizontalScrollBar();
    double before = bar->value() - bar->minimum();
    double after = bar->maximum() - bar->value();
    if (before <= 0.5) before = 0;
    if (after <= 0.5) after = 0;
    return {before, after};
}

QSize TessarynHorizontalScroll::sizeHint() const {
    const QWidget* content = _area->widget();
    return {content->width(), std::max(content->sizeHint().height(), content->height())};
}

int TessarynHorizontalScroll::position() const {
    return _area->horizontalScrollBar()->value();
}

bool TessarynHorizontalScroll::isFaded() const {
    return _fade->isEnabled();
}

// Pages from the position shown now, even in the middle of a running animation. With a viewport of
// 500 px and a fraction of 0.8, a step right from 100 aims at 500, or at 450 if that is the bar's
// maximum.
void TessarynHorizontalScroll::page(int direction) {
    QScrollBar* bar = _area->horizontalScrollBar();
    const int target =
        std::clamp(int(std::lround(bar->value() + direction * _area->viewport()->width() * _pageFraction)),
                   bar->minimum(), bar->maximum());
    _paging.stop();
    _paging.setStartValue(bar->value());
    _paging.setEndValue(target);
    _paging.start();
}

void TessarynHorizontalScroll::refresh() {
    const auto [before, after] = hidden();
    const bool any = before > 0 || after > 0;
    _fade->setEnabled(any);
    if (any) {
        // The mask's stops are fractions of the width: a 24 px fade in 480 px gives f = 0.05. The
        // cap of 0.5 keeps the two inner stops from crossing on a narrow strip, and a width of 0
        // is taken as 1 to avoid dividing by zero. Only the mask's alpha matters: black keeps the
        // content, transparent hides it.
        const double w = width() > 0 ? width() : 1;
        const double f = std::clamp(_fadeWidth / w, 0.0, 0.5);
        QLinearGradient mask(0, 0, w, 0);
        mask.setColorAt(0, before > 0 ? Qt::transparent : Qt::black);
        mask.setColorAt(f, Qt::black);
        mask.setColorAt(1 - f, Qt::black);
        mask.setColorAt(1, after > 0 ? Qt::transparent : Qt::black);
        _fade->setOpacityMask(mask);
    }
    // A strip lower than the 24 px circle gets no arrows.
    const bool arrows = _hovering && height() >= 24;
    _leading->setVisible(arrows && before > 0);
    _trailing->setVisible(arrows && after > 0);
    setCursor(any ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void TessarynHorizontalScroll::resizeEvent(QResizeEvent*) {
    _area->setGeometry(rect());
    // Centred vertically, 2 px from the edges (the arrow box has 4 px of shadow room).
    _leading->move(2 - 4, (height() - _leading->height()) / 2);
    _trailing->move(width() - 2 - 24 - 4, (height() - _trailing->height()) / 2);
    // The mask and the arrows depend on the size, which can change without the bar's value or
    // range changing.
    refresh();
}

void TessarynHorizontalScroll::enterEvent(QEnterEvent*) {
    _hovering = true;
    refresh();
}

void TessarynHorizontalScroll::leaveEvent(QEvent*) {
    _hovering = false;
    refresh();
}

// An outer scroller counts only while it has a vertical range, so a page that fits its window
// leaves the wheel to the strip.
bool TessarynHorizontalScroll::insideVerticalScroller() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(w))
            if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()) return true;
    return false;
}

// Swallows just the wheel events that moved the strip. Mouse events pass on, so the content's own
// widgets still get their clicks.
bool TessarynHorizontalScroll::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // A mouse notch (120 eighths of a degree) counts as 40 px when the device gives no pixels.
            const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 3 : wheel->pixelDelta();
            // Movement with a sideways part is left to the scroll area's own handling.
            if (delta.x() != 0 || delta.y() == 0) return false;
            if (wheel->modifiers().testFlag(Qt::ShiftModifier) || insideVerticalScroller()) return false;
            QScrollBar* bar = _area->horizontalScrollBar();
            // A notch down moves right by as many pixels.
            const int target = std::clamp(bar->value() - delta.y(), bar->minimum(), bar->maximum());
            // At either end the wheel event passes on instead of being swallowed.
            if (target == bar->value()) return false;
            bar->setValue(target);
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() != Qt::LeftButton) return false;
            _dragging = true;
            // Global coordinates, because the content moves under the pointer while dragging and
            // local ones would shift with it.
            _dragLast = press->globalPosition();
            return false;
        }
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            if (!_dragging || !(move->buttons() & Qt::LeftButton)) return false;
            const QPointF now = move->globalPosition();
            QScrollBar* bar = _area->horizontalScrollBar();
            // The content follows the pointer: 10 px to the left raises the value by 10, and the
            // bar clamps at its ends. If the same event reaches both watched widgets, the second
            // pass finds a distance of 0, since _dragLast is already updated.
            bar->setValue(bar->value() - int(std::lround(now.x() - _dragLast.x())));
            _dragLast = now;
            return false;
        }
        case QEvent::MouseButtonRelease:
            _dragging = false;
            return false;
        default:
            return false;
    }
}

}  // namespace vd
