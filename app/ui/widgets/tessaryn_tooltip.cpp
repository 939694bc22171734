/*
 * Shows a delayed bubble for one control by filtering that control's events. Enter starts a
 * single-shot timer, its timeout creates or reuses the bubble in the overlay host, and leaving,
 * pressing or hiding the control stops the timer and hides the bubble. While the bubble is up,
 * Move and Resize events of the control and its watched ancestors place it again. TooltipBubble
 * only measures and paints; TessarynTooltip decides when and where it appears.
 */
#include "ui/widgets/tessaryn_tooltip.h"

#include "core/theme/app_theme_notifier.h"
#include "core/utils/shortcut_glyphs.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_host.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {

namespace {
constexpr double kGap = 8;
// Distance the box keeps from the edges of the overlay area.
constexpr double kBubbleEdge = 4;
constexpr double kPadX = 8;
constexpr double kPadY = 5;
constexpr double kCapGap = 6;
constexpr double kCapPadX = 5;
constexpr double kCapPadY = 2;

QFont messageFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}

QFont capFont() {
    QFont font;
    font.setPixelSize(11);  // 10.5 rounded: Qt fonts take whole pixel sizes
    return font;
}

}  // namespace

TooltipBubble::TooltipBubble(ProviderContainer& container, QString message, std::optional<QString> shortcut)
    : _message(std::move(message)), _shortcut(std::move(shortcut)) {
    // If the bubble could take the pointer, covering the control would send it a Leave, which
    // hides the bubble again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Repaints but does not resize. The new texts may need another box size, so the caller has to
// place the bubble again, as setMessage does through follow().
void TooltipBubble::setTexts(QString message, std::optional<QString> shortcut) {
    _message = std::move(message);
    _shortcut = std::move(shortcut);
    update();
}

// Measures with the same fonts and normalized texts that paintEvent draws with, so the two must
// change together. A 50 px message with a 20 px shortcut gives 50 + 6 + 20 + 10 = 86 wide and
// max(12, 15) = 15 high; padding makes the box 102 by 25. Without the shortcut it is 66 by 22.
// Fractions round up so that text is not cut.
QSize TooltipBubble::boxSize() const {
    const QString text = ShortcutGlyphs::normalize(_message).value_or(QString());
    double w = QFontMetricsF(messageFont()).horizontalAdvance(text);
    double h = 12;
    if (_shortcut) {
        const QString cap = ShortcutGlyphs::normalize(_shortcut).value_or(QString());
        w += kCapGap + QFontMetricsF(capFont()).horizontalAdvance(cap) + 2 * kCapPadX;
        h = std::max(h, 11 + 2 * kCapPadY);
    }
    return {int(std::ceil(w + 2 * kPadX)), int(std::ceil(h + 2 * kPadY))};
}

void TooltipBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The widget is larger than the box by shadowMargin on each side, so the box starts at (20,
    // 20) and the shadow has room to paint inside the widget.
    const QRectF box(shadowMargin, shadowMargin, boxSize().width(), boxSize().height());
    BoxDecoration decoration;
    decoration.color = withOpacity(_palette.surface, 0.96);
    decoration.borderColor = withOpacity(_palette.textFaint, 0.6);
    decoration.borderRadius = 6;
    decoration.shadows = {_palette.isDark() ? BoxShadow{0x40000000u, QPointF(0, 4), 12, 0}
                                            : BoxShadow{0x1A000000u, QPointF(0, 2), 8, 0}};
    paintBoxDecoration(painter, box, decoration);

    const QString text = ShortcutGlyphs::normalize(_message).value_or(QString());
    painter.setFont(messageFont());
    painter.setPen(argbColor(_palette.textPrimary));
    const double textWidth = QFontMetricsF(messageFont()).horizontalAdvance(text);
    const QRectF textRect(box.left() + kPadX, box.top(), textWidth, box.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    if (_shortcut) {
        const QString cap = ShortcutGlyphs::normalize(_shortcut).value_or(QString());
        const double capWidth = QFontMetricsF(capFont()).horizontalAdvance(cap) + 2 * kCapPadX;
        const double capHeight = 11 + 2 * kCapPadY;
        // The cap starts kCapGap after the measured text and is centred vertically; boxSize()
        // reserves exactly this gap and width.
        const QRectF capRect(textRect.right() + kCapGap, box.center().y() - capHeight / 2, capWidth, capHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(withOpacity(_palette.textFaint, 0.35)));
        painter.drawRoundedRect(capRect, 6, 6);
        painter.setFont(capFont());
        painter.setPen(argbColor(_palette.textSecondary));
        painter.drawText(capRect, Qt::AlignCenter | Qt::TextSingleLine, cap);
    }
}

// The child becomes the QObject parent, so the tooltip is destroyed along with its control.
// Nothing is added to the overlay until the first show().
TessarynTooltip::TessarynTooltip(QWidget* child, ProviderContainer& container, QString message,
                                 std::optional<QString> shortcut, TooltipPlacement placement, int delayMs)
    : QObject(child),
      _child(child),
      _container(container),
      _message(std::move(message)),
      _shortcut(std::move(shortcut)),
      _placement(placement) {
    _timer.setSingleShot(true);
    _timer.setInterval(delayMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (!_suppressed) show();
    });
    child->installEventFilter(this);
}

TessarynTooltip::~TessarynTooltip() {
    _timer.stop();
    // The bubble is handed to the overlay host and is not a child of this object, so it is deleted
    // here. If it has already been destroyed, the QPointer is null and the delete does nothing.
    delete _bubble.data();
}

// With a bubble present, the changed text can change the box size, so follow() runs after
// setTexts() to fit and place it again. Without one, the stored texts are used when show() creates
// it.
void TessarynTooltip::setMessage(QString message, std::optional<QString> shortcut) {
    _message = std::move(message);
    _shortcut = std::move(shortcut);
    if (_bubble) {
        _bubble->setTexts(_message, _shortcut);
        follow();
    }
}

// Returns false on each path, so the control and its ancestors still receive their events.
bool TessarynTooltip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _child) {
        switch (event->type()) {
            case QEvent::Enter:
                if (!_suppressed) _timer.start();
                break;
            case QEvent::Leave:
                // Leaving is what ends the suppression set by a press; until then neither Enter
                // nor a timeout shows the bubble.
                _suppressed = false;
                _timer.stop();
                hide();
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                _timer.stop();
                hide();
                _suppressed = true;
                break;
            case QEvent::Hide:
                _timer.stop();
                hide();
                break;
            default:
                break;
        }
    }
    // Stands outside the check for the control because events of the watched ancestors arrive here
    // too.
    if (isShowing() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) follow();
    return false;
}

void TessarynTooltip::show() {
    // The control may have been hidden or destroyed between the timer's start and its timeout.
    if (!_child || !_child->isVisible()) return;
    OverlayHost* host = OverlayHost::of(_child);
    if (!host) return;
    if (!_bubble) {
        _bubble = new TooltipBubble(_container, _message, _shortcut);
        host->insert(_bubble, OverlayLayer::tooltips);
    }
    // Repeated on each show, since the control may have been given other parents since the last
    // one. follow() then sets the geometry before the bubble becomes visible.
    watchAncestors();
    follow();
    _bubble->show();
    _bubble->raise();
}

void TessarynTooltip::hide() {
    if (_bubble) _bubble->hide();
}

// Drops the filters of the previous chain, then installs new ones from the control's parent up to,
// but not including, the overlay's target. The filters stay in place after hide(), where the
// isShowing() test in eventFilter makes them idle. QPointers let an ancestor be destroyed in the
// meantime.
void TessarynTooltip::watchAncestors() {
    // Moving any ancestor (a scroll) moves the control without a Move event of its own.
    for (const auto& w : _watchedAncestors)
        if (w) w->removeEventFilter(this);
    _watchedAncestors.clear();
    OverlayHost* host = OverlayHost::of(_child);
    for (QWidget* w = _child->parentWidget(); w && host && w != host->target(); w = w->parentWidget()) {
        w->installEventFilter(this);
        _watchedAncestors.emplace_back(w);
    }
}

// Maps the control into the coordinates of the bubble's parent, which must be an ancestor of the
// control for mapTo() to work.
void TessarynTooltip::follow() {
    if (!_bubble || !_child) return;
    QWidget* target = _bubble->parentWidget();
    const QRectF child(_child->mapTo(target, QPoint(0, 0)), QSizeF(_child->size()));
    const QSize box = _bubble->boxSize();
    // Kept inside the window, and beside the control: a control at the window's edge has its
    // bubble on its other side rather than over it.
    const QRectF bounds = QRectF(target->rect()).adjusted(kBubbleEdge, kBubbleEdge, -kBubbleEdge, -kBubbleEdge);
    // The placement deals with the box alone; the shadow margin is added afterwards and may reach
    // past the bounds. A box at left 100.4 and 102 wide becomes a widget at 100 - 20 = 80, 102 +
    // 40 = 142 wide.
    const QRectF rect = tooltipRectBeside(child, QSizeF(box), _placement, bounds, kGap);
    const int m = TooltipBubble::shadowMargin;
    _bubble->setGeometry(QRect(int(std::round(rect.left())) - m, int(std::round(rect.top())) - m, box.width() + 2 * m,
                               box.height() + 2 * m));
}

}  // namespace vd
