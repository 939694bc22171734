/*
 * Draws a rounded text button whose width follows its label and whose colours follow the selected
 * and hot states. Measuring and painting share chipFont, so the width asked for fits the text
 * drawn.
 */
#include "ui/hdri_browser/browser_chip.h"

#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vd {
namespace {

QFont chipFont() {
    return controlFont(11, 500);
}

}  // namespace

BrowserChip::BrowserChip(ProviderContainer& container, QString label, int height, std::function<void()> onPressed,
                         QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent), _label(std::move(label)) {
    setFixedHeight(height);
}

void BrowserChip::setSelected(bool selected) {
    if (_selected == selected) return;
    _selected = selected;
    update();
}

QSize BrowserChip::sizeHint() const {
    // Rounds up so that a fraction of a pixel never cuts the text, then adds ten pixels on each
    // side: an advance of 41.3 gives 42 + 20 = 62.
    return {int(std::ceil(QFontMetricsF(chipFont()).horizontalAdvance(_label))) + 20, height()};
}

void BrowserChip::paintEvent(QPaintEvent*) {
    const TessarynPalette& colours = palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, 7, 7);
    // Selected is tested before hot, so a selected chip looks the same under the pointer.
    const uint32_t fill = _selected ? withOpacity(colours.accent, 0.22) : hot() ? colours.surfaceAlt : colours.surface;
    painter.fillPath(outline, argbColor(fill));
    painter.setPen(QPen(argbColor(_selected ? colours.accent : colours.border), 1));
    painter.drawPath(outline);
    painter.setFont(chipFont());
    painter.setPen(argbColor(_selected ? colours.textPrimary : colours.textSecondary));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, _label);
}

}  // namespace vd
