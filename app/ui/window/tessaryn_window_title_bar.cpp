/*
 * Draws and drives the title bar strip: window dots on the leading side, an optional child, a
 * stretch, and the update pill towards the trailing side. Clicks on the dots and double clicks on
 * the bar change the window through WindowManager, whose signals come back to switch the layout
 * for full screen. The palette and the update offer arrive through watched providers. The pill and
 * the bar both watch the offer, the pill to show or hide itself and the bar to recompute its
 * spacers in relayout.
 */
#include "ui/window/tessaryn_window_title_bar.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/updates/update_providers.h"
#include "ui/widgets/control_font.h"
#include "ui/window/window_manager.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vd {

namespace {

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor rgba(uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Diameter of a dot; painting uses half of it as the radius, and the hit test adds 2 to that half.
constexpr int kDot = 12;

}  // namespace

WindowButtons::WindowButtons(WindowManager& window, QWidget* parent) : QWidget(parent), _window(window) {
    // The width of 78 equals trafficLightGap, so the group exactly fills the leading spacer it is
    // placed in.
    setFixedSize(78, TessarynWindowTitleBar::barHeight);
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("window-buttons"));
}

QPoint WindowButtons::centerOf(Button button) {
    // Centres lie 20 apart from x 14: close at 14, minimise at 34, maximise at 54, each at y 14.
    // Painting and hit testing both take them from here, so a moved dot stays clickable where it
    // is drawn.
    const int index = button == Button::close ? 0 : button == Button::minimize ? 1 : 2;
    return {14 + index * 20, TessarynWindowTitleBar::barHeight / 2};
}

void WindowButtons::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colors[] = {QColor(0xff, 0x5f, 0x57), QColor(0xfe, 0xbc, 0x2e), QColor(0x28, 0xc8, 0x40)};
    const Button buttons[] = {Button::close, Button::minimize, Button::maximize};
    for (int i = 0; i < 3; ++i) {
        const QPointF c = centerOf(buttons[i]);
        painter.setPen(QPen(colors[i].darker(125), 0.5));
        painter.setBrush(colors[i]);
        painter.drawEllipse(c, kDot / 2.0, kDot / 2.0);
        if (!_hovered) continue;
        // The glyphs show only while the pointer is over the group, as a hint of what each does.
        painter.setPen(QPen(QColor(0, 0, 0, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
        if (i == 0) {
            painter.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
            painter.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
        } else if (i == 1) {
            painter.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
        } else {
            painter.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
            painter.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
        }
    }
}

void WindowButtons::mouseReleaseEvent(QMouseEvent* event) {
    for (Button button : {Button::close, Button::minimize, Button::maximize}) {
        // A release within 8 of a centre counts, a little beyond the drawn radius of 6. With
        // centres 20 apart the circles cannot overlap, so the first match is the only one.
        if (QLineF(event->position(), centerOf(button)).length() > kDot / 2.0 + 2) continue;
        switch (button) {
            case Button::close:
                // window() can be null once the managed widget is gone, hence the check here and
                // for minimise; the state methods of WindowManager check for themselves.
                if (_window.window()) _window.window()->close();
                break;
            case Button::minimize:
                if (_window.window()) _window.window()->showMinimized();
                break;
            case Button::maximize:
                // Full screen is tested first because a window can be maximised and full screen at
                // once. The click then leaves full screen and keeps the maximised state.
                if (_window.isFullScreen())
                    _window.setFullScreen(false);
                else if (_window.isMaximized())
                    _window.unmaximize();
                else
                    _window.maximize();
                break;
        }
        return;
    }
}

void WindowButtons::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}
void WindowButtons::leaveEvent(QEvent*) {
    _hovered = false;
    update();
}

UpdateTitleButton::UpdateTitleButton(ProviderContainer& container, std::function<void()> onApply, QWidget* parent)
    : QWidget(parent), _onApply(std::move(onApply)) {
    setObjectName(QStringLiteral("title-update-button"));
    setCursor(Qt::PointingHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
    watchProvider(*this, container, appUpdateProvider, [this](const std::optional<AppUpdateOffer>& offer) {
        // Only the version text is kept from the offer; no offer becomes an empty optional, which
        // hides the pill.
        setOffer(offer ? std::optional<QString>(QString::fromStdString(offer->version)) : std::nullopt);
    });
}

void UpdateTitleButton::setOffer(std::optional<QString> version) {
    _offer = std::move(version);
    setToolTip(_offer ? localized(QStringLiteral("Update to %@"), {*_offer}) : QString());
    setVisible(_offer.has_value());
    // The size hint depends on the offer, so the layout must be told to ask for it again.
    updateGeometry();
    update();
}

QSize UpdateTitleButton::sizeHint() const {
    if (!_offer) return {0, 20};
    const QFontMetricsF metrics(controlFont(11.5, 600));
    // The text width is rounded up and padded by 20, which leaves about 10 on each side of the
    // centred label: 41.3 gives 62. The font has to be the one paintEvent uses, or the label may
    // not fit.
    return {int(std::ceil(metrics.horizontalAdvance(localized(QStringLiteral("Update"))))) + 20, 20};
}

void UpdateTitleButton::paintEvent(QPaintEvent*) {
    if (!_offer) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(_hovered ? 0.88 : 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(_palette.accent));
    // The pill stays 20 high and vertically centred whatever height the widget gets: at a height
    // of 28 it starts at y 4.
    const QRectF pill(0, (height() - 20) / 2.0, width(), 20);
    painter.drawRoundedRect(pill, 6, 6);
    painter.setPen(Qt::white);
    painter.setFont(controlFont(11.5, 600));
    painter.drawText(pill, Qt::AlignCenter, localized(QStringLiteral("Update")));
}

void UpdateTitleButton::mouseReleaseEvent(QMouseEvent* event) {
    // The release point must still lie inside the pill, so letting go elsewhere applies nothing.
    if (_offer && rect().contains(event->position().toPoint()) && _onApply) _onApply();
}
void UpdateTitleButton::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}
void UpdateTitleButton::leaveEvent(QEvent*) {
    _hovered = false;
    update();
}

TessarynWindowTitleBar::TessarynWindowTitleBar(ProviderContainer& container, WindowManager& window, QWidget* child,
                                               std::function<void()> onApplyUpdate, QWidget* parent)
    : QWidget(parent), _window(window) {
    setObjectName(QStringLiteral("window-title-bar"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The dots sit inside the leading spacer and are not items of the row, so the row positions
    // the child by the spacer's width alone.
    _leading = new QWidget(this);
    _buttons = new WindowButtons(window, _leading);
    row->addWidget(_leading);
    row->addSpacing(4);
    if (child) row->addWidget(child, 0, Qt::AlignVCenter);
    row->addSpacing(8);
    // Takes the spare width and so pushes the pill and the trailing spacer to the far side.
    row->addStretch(1);
    row->addSpacing(6);
    _update = new UpdateTitleButton(container, std::move(onApplyUpdate), this);
    row->addWidget(_update, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    _trailing = new QWidget(this);
    row->addWidget(_trailing);

    // Read once here because the signals report only later changes; after this the two handlers
    // below keep the flag.
    _fullScreen = window.isFullScreen();
    connect(&window, &WindowManager::enteredFullScreen, this, [this] {
        _fullScreen = true;
        relayout();
    });
    connect(&window, &WindowManager::leftFullScreen, this, [this] {
        _fullScreen = false;
        relayout();
    });
    connect(&window, &WindowManager::maximized, this, qOverload<>(&QWidget::update));
    connect(&window, &WindowManager::unmaximized, this, qOverload<>(&QWidget::update));
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
    watchProvider(*this, container, appUpdateProvider, [this](const std::optional<AppUpdateOffer>&) { relayout(); });
    relayout();
}

int TessarynWindowTitleBar::leadingGap() const {
    return _fullScreen ? 0 : trafficLightGap;
}

// Without an offer the trailing spacer mirrors the leading one, 78 or 0 in full screen. With an
// offer it shrinks to 4, so with the row's spacing of 6 the pill ends 10 from the edge.
int TessarynWindowTitleBar::trailingGap() const {
    return _update->offer().has_value() ? updateTrailingGap : leadingGap();
}

// Uses the spacers, the dots and the pill without null checks, so the constructor creates them all
// before it connects anything that calls this.
void TessarynWindowTitleBar::relayout() {
    _leading->setFixedWidth(leadingGap());
    _buttons->setVisible(!_fullScreen);
    _trailing->setFixedWidth(trailingGap());
    update();
}

void TessarynWindowTitleBar::handleDoubleClick() {
    if (_window.isMaximized())
        _window.unmaximize();
    else
        _window.maximize();
}

void TessarynWindowTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), rgba(TessarynDesignTokens::panelBackgroundOf(_palette)));
}

void TessarynWindowTitleBar::mousePressEvent(QMouseEvent* event) {
    // The drag area is the bar itself: the buttons and the pill take their own clicks.
    if (event->button() == Qt::LeftButton && window()->windowHandle()) window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void TessarynWindowTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) handleDoubleClick();
}

}  // namespace vd
