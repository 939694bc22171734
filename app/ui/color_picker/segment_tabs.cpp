/*
 * Draws a row of equal segments and reports which one was clicked. A click does not move the
 * selection itself: the index goes to the callback, and the highlight moves once setSelected is
 * called. The palette watcher stores the newest colours and asks for a repaint, so painting reads
 * stored state only.
 */
#include "ui/color_picker/segment_tabs.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/control_font.h"

#include <QMouseEvent>
#include <QPainter>

namespace vd {

SegmentTabs::SegmentTabs(ProviderContainer& container, QStringList labels, int selected, SegmentTabsStyle style,
                         std::function<void(int)> onSelect, QWidget* parent)
    : QWidget(parent), _labels(std::move(labels)), _selected(selected), _style(style), _onSelect(std::move(onSelect)) {
    // The labels are localised once, here, so callers pass the source texts.
    for (auto& label : _labels) label = localized(label);
    setFixedHeight(style.height);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void SegmentTabs::setSelected(int selected) {
    if (selected == _selected) return;
    _selected = selected;
    update();
}

QRectF SegmentTabs::segmentRect(int index) const {
    // With no labels the share is zero, which avoids dividing by zero. A width of 200 with two
    // labels gives a share of 100; with margin 2, segment 1 then starts at x 102 and is 96 wide.
    const double share = _labels.isEmpty() ? 0.0 : double(width()) / _labels.size();
    return QRectF(index * share, 0, share, height())
        .adjusted(_style.margin, _style.margin, -_style.margin, -_style.margin);
}

void SegmentTabs::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the widget drops the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    const double share = double(width()) / std::max<qsizetype>(1, _labels.size());
    // Clicks are measured against the full share, so one in the margin around a segment still
    // counts for it: x 150 with a share of 100 gives index 1.
    const int index = std::clamp(int(event->position().x() / share), 0, int(_labels.size()) - 1);
    if (index != _selected && _onSelect) _onSelect(index);
}

void SegmentTabs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (_style.barFill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(TessarynDesignTokens::cardBackgroundOf(_palette)));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    for (int i = 0; i < _labels.size(); ++i) {
        const QRectF segment = segmentRect(i);
        const bool selected = i == _selected;
        if (selected) {
            // The text of the segment before leaves its pen set, which would outline this fill.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(_palette.borderStrong));
            painter.drawRoundedRect(segment, 8, 8);
        }
        painter.setFont(controlFont(11, selected ? _style.selectedWeight : _style.idleWeight));
        painter.setPen(QColor::fromRgba(selected ? _palette.textPrimary : _palette.textMuted));
        painter.drawText(segment, Qt::AlignCenter | Qt::TextSingleLine, _labels[i]);
    }
}

}  // namespace vd
