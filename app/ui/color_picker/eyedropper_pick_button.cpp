/*
 * Draws a button that reports a press through its callback and shows whether a canvas pick is
 * armed. Pressing does not set the armed look: that comes from eyedropperPickActiveProvider, so
 * the button also lights up for a pick started elsewhere. The palette and the armed flag arrive
 * through provider watches, and each change schedules a repaint.
 */
#include "ui/color_picker/eyedropper_pick_button.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/preferences/eyedropper_pick_notifier.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

namespace {

// The same property the popover puts on its frame.
bool insidePopover(const QWidget* widget) {
    // Starts at the widget itself and climbs its parents; the property only has to exist, its
    // value is not read.
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property("vd_popover_controller").isValid()) return true;
    return false;
}

}  // namespace

EyedropperPickButton::EyedropperPickButton(ProviderContainer& container, std::function<void()> onPressed,
                                           QWidget* parent)
    : QWidget(parent), _onPressed(std::move(onPressed)) {
    setObjectName("color-picker-eyedropper");
    setFixedSize(24, 24);
    new TessarynTooltip(this, container, "Pick from canvas", std::nullopt, TooltipPlacement::bottom);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
    watchProvider(*this, container, eyedropperPickActiveProvider, [this](bool armed) {
        _armed = armed;
        update();
    });
}

void EyedropperPickButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    // Runs before the callback, so the field has lost focus by the time the pick starts; focus
    // outside a popover is left alone.
    if (QWidget* focused = QApplication::focusWidget(); focused && insidePopover(focused)) focused->clearFocus();
    if (_onPressed) _onPressed();
}

void EyedropperPickButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const uint32_t fill = _armed ? _palette.accent : TessarynDesignTokens::inputBackgroundOf(_palette);
    painter.setBrush(QColor::fromRgba(fill));
    painter.setPen(QPen(QColor::fromRgba(_armed ? _palette.accent : _palette.border), 1));
    painter.drawRoundedRect(box, 8, 8);
    paintGlyph(painter, rect(), glyph, 14, _armed ? QColor(Qt::white) : QColor::fromRgba(_palette.textMuted));
}

}  // namespace vd
