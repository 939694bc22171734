#include "ui/widgets/tessaryn_menu_button.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vd {

TessarynMenuButton::TessarynMenuButton(ProviderContainer& container, QWidget* face,
                                       std::function<std::vector<TessarynMenuEntry>()> entries,
                                       TessarynMenuAnchor anchor, const std::optional<QString>& tooltip,
                                       QWidget* parent)
    : QWidget(parent), _container(container), _entries(std::move(entries)), _anchor(anchor) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(face);
    // The face shows; the button takes the presses.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::PointingHandCursor);
    if (tooltip) new TessarynTooltip(this, container, *tooltip, std::nullopt, TooltipPlacement::bottom);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

TessarynMenuController* TessarynMenuButton::open() {
    if (!isVisible() || !_entries) return nullptr;
    return showTessarynMenuAt(this, _container, _entries(), _anchor);
}

void TessarynMenuButton::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}

void TessarynMenuButton::leaveEvent(QEvent*) {
    _hovered = false;
    update();
}

void TessarynMenuButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

void TessarynMenuButton::paintEvent(QPaintEvent*) {
    if (!_hovered) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(withOpacity(_palette.textPrimary, 0.08)));  // the toolkit's hover highlight
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

}  // namespace vd
