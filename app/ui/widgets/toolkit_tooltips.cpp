/*
 * Replaces the toolkit's tooltips through one event filter on the whole application. Entering a
 * widget finds the tooltip's owner and arms a timer, whose timeout shows a bubble in the overlay
 * of the owner's window. The current target, the suppressed flag and the bubble are shared by all
 * windows, so at most one tooltip is shown at a time. Presses and the wheel suppress the bubble
 * until the target is left or another one is armed.
 */
#include "ui/widgets/toolkit_tooltips.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_theme.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tooltip_placement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr int kTipGap = 8;
constexpr int kTipPadX = 8;
constexpr int kTipPadY = 5;
constexpr int kTipEdge = 4;
constexpr double kTipRadius = 6;

// Uses 12 when the theme gives the tooltip text no size.
QFont tooltipFont(const TessarynPalette& palette) {
    return controlFont(TessarynTheme::build(palette).tooltip.text.fontSize.value_or(12));
}

// The single instance, null until install() first runs. It is a child of qApp.
ToolkitTooltips* gTooltips = nullptr;

// The widget whose tooltip a pointer over `widget` asks for: itself or its nearest ancestor in
// the same window with a tooltip.
QWidget* tooltipOwner(QWidget* widget) {
    // The window itself is still asked for its tooltip before the walk stops there.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty()) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace

ToolkitTooltipBubble::ToolkitTooltipBubble(ProviderContainer& container, QString text) : _text(std::move(text)) {
    setObjectName(QStringLiteral("toolkit-tooltip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        const TessarynThemeData theme = TessarynTheme::build(palette);
        _fill = theme.tooltip.fill;
        _ink = theme.tooltip.text.color.value_or(palette.textPrimary);
        // The font has to be set before the resize, because sizeHint() measures the text with it.
        setFont(tooltipFont(palette));
        resize(sizeHint());
        update();
    });
}

void ToolkitTooltipBubble::setText(QString text) {
    _text = std::move(text);
    resize(sizeHint());
    update();
}

// Width is the text's advance plus 8 px on each side, height the font's line height plus 5 px
// above and below: a 60 px text with a 15 px line gives 76 by 25.
QSize ToolkitTooltipBubble::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(_text) + 2 * kTipPadX, metrics.height() + 2 * kTipPadY};
}

void ToolkitTooltipBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(_fill));
    painter.drawRoundedRect(QRectF(rect()), kTipRadius, kTipRadius);
    painter.setPen(argbColor(_ink));
    // Drawn as plain text: a tooltip may hold a file name or an agent's words.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, _text);
}

// For a widget at x 10, 41 wide, the centre is 30.5; a 30 px bubble then starts at 15.5, which
// floors to 15. The size passes through unchanged, so only the position is rounded.
QRect toolkitTooltipRect(const QRect& widget, const QSize& bubble, const QRect& bounds) {
    const QRectF inside = QRectF(bounds).adjusted(kTipEdge, kTipEdge, -kTipEdge, -kTipEdge);
    const QRectF placed = tooltipRectBeside(QRectF(widget), QSizeF(bubble), TooltipPlacement::bottom, inside, kTipGap);
    // Whole pixels, a half to the left or up as the widget's own centre rounds.
    return {QPoint(int(std::floor(placed.left())), int(std::floor(placed.top()))), bubble};
}

// Needs an existing QApplication. A later call keeps the instance and its filter, but deletes the
// bubble, since that one watches the earlier container; the next show() builds another from the
// new container.
void ToolkitTooltips::install(ProviderContainer& container) {
    if (gTooltips) {
        gTooltips->hide();
        delete gTooltips->_bubble.data();
        gTooltips->_container = &container;
        return;
    }
    gTooltips = new ToolkitTooltips(container);
    qApp->installEventFilter(gTooltips);
}

ToolkitTooltipBubble* ToolkitTooltips::shown() {
    return gTooltips && gTooltips->_bubble && gTooltips->_bubble->isVisible() ? gTooltips->_bubble.data() : nullptr;
}

ToolkitTooltips::ToolkitTooltips(ProviderContainer& container) : QObject(qApp), _container(&container) {
    _timer.setSingleShot(true);
    _timer.setInterval(delayMs);
    connect(&_timer, &QTimer::timeout, this, [this] { show(); });
}

// Sees the events of every object in the application, so anything that is not a widget is passed
// on at once. Only a ToolTip event can be swallowed, which keeps the toolkit from opening its own
// box; all other events continue to their receiver.
bool ToolkitTooltips::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    switch (event->type()) {
        case QEvent::ToolTip:
            // Ours replaces the toolkit's wherever the window has an overlay to show it in.
            return OverlayHost::of(widget) && !widget->toolTip().isEmpty();
        case QEvent::Enter:
            // Moving onto a child without a tooltip of its own resolves to the same owner, so the
            // running timer or visible bubble is left alone.
            if (QWidget* owner = tooltipOwner(widget); owner && owner != _target && OverlayHost::of(owner)) arm(owner);
            break;
        case QEvent::Leave:
            // Leaves of other widgets, such as children inside the target, do not end its tooltip.
            if (widget == _target) {
                hide();
                _target = nullptr;
                _suppressed = false;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The target is kept, so entering one of its children does not arm it again while it
            // is suppressed.
            if (_target) {
                hide();
                _suppressed = true;
            }
            break;
        case QEvent::ToolTipChange:
            // A text changed while the bubble is up is shown at once, without the delay; show()
            // also measures and places the bubble again.
            if (widget == _target && _bubble && _bubble->isVisible()) {
                if (widget->toolTip().isEmpty()) hide();
                else show();
            }
            break;
        case QEvent::Hide:
            if (widget == _target) hide();
            break;
        default:
            break;
    }
    return false;
}

// hide() first stops a timer still running for the previous target, so the new one gets the full
// delay.
void ToolkitTooltips::arm(QWidget* target) {
    hide();
    _target = target;
    _suppressed = false;
    _timer.start();
}

void ToolkitTooltips::show() {
    // Checked at the timeout because the target may have been destroyed, hidden or stripped of its
    // text during the delay.
    if (!_target || _suppressed || !_target->isVisible() || _target->toolTip().isEmpty()) return;
    OverlayHost* host = OverlayHost::of(_target);
    if (!host) return;
    QWidget* area = host->target();
    // The bubble is reused within one overlay area and rebuilt when the target belongs to another,
    // as it is positioned in the coordinates of its parent.
    if (!_bubble || _bubble->parentWidget() != area) {
        delete _bubble.data();
        _bubble = new ToolkitTooltipBubble(*_container, _target->toolTip());
        host->insert(_bubble, OverlayLayer::tooltips);
    }
    // The text goes in before sizeHint() is read below, so the placement works with the size of
    // the current text.
    _bubble->setText(_target->toolTip());
    const QRect widget(_target->mapTo(area, QPoint(0, 0)), _target->size());
    _bubble->setGeometry(toolkitTooltipRect(widget, _bubble->sizeHint(), area->rect()));
    _bubble->show();
    _bubble->raise();
}

// Leaves the target and the suppressed flag as they are; callers change those themselves where
// needed.
void ToolkitTooltips::hide() {
    _timer.stop();
    if (_bubble) _bubble->hide();
}

}  // namespace vd
