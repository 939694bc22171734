/*
 * Draws the ramp with its handles and turns a left-button press, move and release into selecting,
 * moving, inserting or removing a stop. Gestures never write to _stops: each edit goes out as a
 * new list through onChanged, and the owner must pass it back through setStops for a drag to keep
 * advancing. The list may become unsorted during a drag, which keeps the dragged index pointing at
 * the same stop; only painting sorts, on a copy.
 */
#include "ui/color_picker/gradient_stop_bar.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/color_picker/gradient_edits.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vd {

GradientStopBar::GradientStopBar(ProviderContainer& container, std::vector<GradientStop> stops, int selectedIndex,
                                 QWidget* parent)
    : QWidget(parent), _stops(std::move(stops)), _selectedIndex(selectedIndex) {
    setFixedHeight(barHeight);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Leaves the press and drag state alone, so it can be called from onChanged in the middle of a
// drag.
void GradientStopBar::setStops(std::vector<GradientStop> stops, int selectedIndex) {
    _stops = std::move(stops);
    _selectedIndex = selectedIndex;
    update();
}

double GradientStopBar::stripWidth() const {
    // A widget narrower than both insets gives 0 rather than a negative width.
    return std::max(0, width() - 2 * inset);
}

// On a 212 px wide widget the strip is 200 px, so position 0.25 lies at 6 + 50 = 56.
double GradientStopBar::stopX(double position) const {
    return inset + position * stripWidth();
}

std::optional<int> GradientStopBar::handleAt(const QPointF& point) const {
    // Later handles are drawn over earlier ones, so they take the press first.
    for (int i = static_cast<int>(_stops.size()) - 1; i >= 0; --i) {
        // Must stay the same box as in paintEvent, or presses would miss the drawn handles. The
        // corners of the square count too.
        const QRectF handle(stopX(_stops[i].position) - 6, 26, 12, 12);
        if (handle.contains(point)) return i;
    }
    return std::nullopt;
}

void GradientStopBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _pressed = true;
    _pressPoint = _lastPoint = event->position();
    // No handle here means a tap on the strip, which is decided on release.
    _pressedHandle = handleAt(event->position());
}

void GradientStopBar::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed || !_pressedHandle) return;
    const int i = *_pressedHandle;
    if (!_dragIndex) {
        // Shorter travel still counts as a tap on the handle.
        if ((event->position() - _pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
        _dragIndex = i;
        _dragDy = 0;
        // Measuring from the press point lets the travel spent reaching the threshold count
        // towards the move.
        _lastPoint = _pressPoint;
        if (onSelect) onSelect(i);
    }
    // The list may have been replaced since the press, also by the onSelect call above, so the
    // index is checked again.
    if (_dragIndex != i || i >= static_cast<int>(_stops.size())) return;
    const QPointF delta = event->position() - _lastPoint;
    _lastPoint = event->position();
    // A signed sum: going 60 px down and back up again ends near 0 and keeps the stop.
    _dragDy += delta.y();
    const double w = stripWidth();
    if (w <= 0) return;
    auto next = _stops;
    // On a 200 px strip a step of 10 px moves the stop by 0.05.
    next[i] = next[i].copyWith(std::nullopt, std::clamp(next[i].position + delta.x() / w, 0.0, 1.0));
    if (onChanged) onChanged(next);
}

void GradientStopBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_pressed) return;
    _pressed = false;
    // The gesture state is cleared before the callbacks run, so none of them meets a half-finished
    // drag.
    const auto handle = std::exchange(_pressedHandle, std::nullopt);
    if (const auto drag = std::exchange(_dragIndex, std::nullopt)) {
        auto next = _stops;
        if (std::abs(_dragDy) > kStopDragOffDistance) {
            if (const auto select = removeStop(next, *drag)) {
                // The list goes out before the selection, because the index refers to the
                // shortened list.
                if (onChanged) onChanged(next);
                if (onSelect) onSelect(*select);
            }
        }
        // Ends the series of changes of each drag, whether or not the stop was removed.
        if (onChangeEnd) onChangeEnd();
        return;
    }
    if (handle) {
        if (onSelect) onSelect(*handle);
        return;
    }
    // The release point decides, not the press point. The inset is taken off because stopBarTap
    // counts from the strip's edge.
    const QPointF at = event->position();
    const StopBarTap tap = stopBarTap(_stops, at.x() - inset, at.y(), stripWidth());
    if (tap.kind == StopBarTap::Kind::select) {
        if (onSelect) onSelect(tap.index);
    } else if (tap.kind == StopBarTap::Kind::insert) {
        if (onChanged) onChanged(tap.stops);
        if (onSelect) onSelect(tap.index);
        if (onChangeEnd) onChangeEnd();
    }
}

void GradientStopBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip(inset, 0, stripWidth(), stripHeight);
    QLinearGradient ramp(strip.topLeft(), strip.topRight());
    QGradientStops stops;
    // QGradient expects its stops in ascending order.
    for (const auto& stop : sortedByPosition(_stops))
        stops.append({std::clamp(stop.position, 0.0, 1.0), QColor::fromRgba(stop.color)});
    ramp.setStops(stops);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ramp);
    painter.drawRoundedRect(strip, 8, 8);
    // Goes in list order, so later handles lie on top, matching the search order of handleAt.
    for (size_t i = 0; i < _stops.size(); ++i) {
        const QRectF handle(stopX(_stops[i].position) - 6, 26, 12, 12);
        const bool selected = static_cast<int>(i) == _selectedIndex;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(0x40000000u));
        painter.drawEllipse(handle.translated(0, 1).adjusted(-1, -1, 1, 1));
        const double border = selected ? 2.5 : 1.5;
        painter.setBrush(QColor::fromRgba(_stops[i].color));
        painter.setPen(QPen(selected ? QColor::fromRgba(TessarynColors::accent()) : QColor(Qt::white), border));
        // A pen is centred on its path, so moving in by half the border keeps the outer size at 12
        // px for both widths.
        painter.drawEllipse(handle.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    }
}

}  // namespace vd
