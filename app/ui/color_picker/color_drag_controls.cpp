/*
 * Turns left-button drags into saturation and value, hue or opacity. The base class decides when a
 * press has become a drag, then hands points to the subclass's updateAt, which maps them to a
 * clamped value and calls onChanged. No control stores the value it reports: its thumb moves when
 * the owner passes the new value back through the setter, and painting reads that stored value.
 */
#include "ui/color_picker/color_drag_controls.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/values/argb.h"
#include "framework/widgets_binding/widget_binding.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vd {

namespace {

// Points outside the control are clamped and an empty extent gives 0 instead of a division by
// zero: with an extent of 240, 60 gives 0.25, 300 gives 1 and -5 gives 0.
double fraction(double x, double extent) {
    return extent > 0 ? std::clamp(x / extent, 0.0, 1.0) : 0.0;
}

QColor pureHue(double hue) {
    return QColor::fromRgba(HsvColor{1.0, hue, 1.0, 1.0}.toArgb());
}

void paintBarThumb(QPainter& painter, double x, double h, const QColor& fill) {
    const QPointF centre(x, h / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(centre, 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(centre, 8, 8);
}

void clipToBar(QPainter& painter, const QRectF& area) {
    QPainterPath clip;
    clip.addRoundedRect(area, 7, 7);
    painter.setClipPath(clip);
}

}  // namespace

void ColorDragControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _pressed = true;
    _dragging = false;
    _pressPoint = event->position();
}

// The distance is horizontal plus vertical travel, so with a start distance of 10, a move of 6
// right and 4 down begins the drag. The event that crosses it makes two reports, the press point
// and then the current one.
void ColorDragControl::mouseMoveEvent(QMouseEvent* event) {
    if (!_pressed) return;
    if (!_dragging) {
        if ((event->position() - _pressPoint).manhattanLength() < QApplication::startDragDistance()) return;
        _dragging = true;
        if (onChangeStart) onChangeStart();
        updateAt(_pressPoint);
    }
    updateAt(event->position());
}

void ColorDragControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_pressed) return;
    _pressed = false;
    // The flag is cleared before the callback runs, so the control is already idle if the owner
    // reacts by changing it. A press that never became a drag ends without a call.
    if (std::exchange(_dragging, false) && onChangeEnd) onChangeEnd();
}

SaturationValueRect::SaturationValueRect(HsvColor hsv, QWidget* parent) : ColorDragControl(parent), _hsv(hsv) {
    setFixedHeight(height);
}

// Alpha is not painted, so a change of alpha alone needs no repaint, but it must still be stored
// because valueAt passes it on with each reported colour.
void SaturationValueRect::setHsv(const HsvColor& hsv) {
    if (hsv.hue == _hsv.hue && hsv.saturation == _hsv.saturation && hsv.value == _hsv.value) {
        _hsv = hsv;
        return;
    }
    _hsv = hsv;
    update();
}

// Value runs from 1 at the top to 0 at the bottom. In a box 240 wide and 140 high, the point (60,
// 35) gives saturation 0.25 and value 0.75; paintEvent applies the inverse to place the thumb.
HsvColor SaturationValueRect::valueAt(const QPointF& point) const {
    return HsvColor{_hsv.alpha, _hsv.hue, fraction(point.x(), width()), 1.0 - fraction(point.y(), height)};
}

void SaturationValueRect::updateAt(const QPointF& point) {
    if (onChanged) onChanged(valueAt(point));
}

void SaturationValueRect::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // Three layers make the field: the pure hue, white fading out to the right for saturation,
    // then black growing downwards for value. Black must come last so that the whole bottom edge
    // is black.
    painter.fillRect(area, pureHue(_hsv.hue));
    QLinearGradient white(area.topLeft(), area.topRight());
    white.setColorAt(0, QColor::fromRgba(0xFFFFFFFFu));
    white.setColorAt(1, QColor::fromRgba(0x00FFFFFFu));
    painter.fillRect(area, white);
    QLinearGradient black(area.topLeft(), area.bottomLeft());
    black.setColorAt(0, QColor::fromRgba(0x00000000u));
    black.setColorAt(1, QColor::fromRgba(0xFF000000u));
    painter.fillRect(area, black);
    const QPointF thumb(_hsv.saturation * area.width(), (1 - _hsv.value) * area.height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(thumb, 7, 7);
    // A thin dark ring over the white one keeps the thumb visible on pale colours.
    painter.setPen(QPen(QColor::fromRgba(0x4D000000u), 1));
    painter.drawEllipse(thumb, 7, 7);
}

HueBar::HueBar(double hue, QWidget* parent) : ColorDragControl(parent), _hue(hue) {
    setFixedHeight(height);
}

void HueBar::setHue(double hue) {
    if (hue == _hue) return;
    _hue = hue;
    update();
}

// The right edge reports 360, not 0, although the ramp is red at both ends.
void HueBar::updateAt(const QPointF& point) {
    if (onChanged) onChanged(fraction(point.x(), width()) * 360.0);
}

void HueBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    clipToBar(painter, area);
    QLinearGradient hues(area.topLeft(), area.topRight());
    const uint32_t colors[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
    // Seven stops stand 60 degrees apart, so stop 1, yellow, lies at 1/6 of the width.
    for (int i = 0; i < 7; ++i) hues.setColorAt(i / 6.0, QColor::fromRgba(colors[i]));
    painter.fillRect(area, hues);
    paintBarThumb(painter, std::clamp(_hue / 360.0 * area.width(), 0.0, area.width()), area.height(), pureHue(_hue));
}

OpacityBar::OpacityBar(ProviderContainer& container, uint32_t color, double opacity, QWidget* parent)
    : ColorDragControl(parent), _color(color), _opacity(opacity) {
    setFixedHeight(height);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void OpacityBar::setColor(uint32_t color, double opacity) {
    if (color == _color && opacity == _opacity) return;
    _color = color;
    _opacity = opacity;
    update();
}

void OpacityBar::updateAt(const QPointF& point) {
    if (onChanged) onChanged(fraction(point.x(), width()));
}

void OpacityBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    clipToBar(painter, area);
    // Squares of 4 px alternate by the parity of column plus row. At a height of 14 the fourth row
    // runs from 12 to 16, and the clip set above cuts off the excess.
    for (int j = 0; j * 4 < area.height(); ++j)
        for (int i = 0; i * 4 < area.width(); ++i)
            painter.fillRect(QRectF(i * 4, j * 4, 4, 4),
                             QColor::fromRgba((i + j) % 2 ? _palette.surface : _palette.border));
    // Both ends share one colour and differ in opacity alone, so the squares show through less and
    // less towards the right.
    QLinearGradient ramp(area.topLeft(), area.topRight());
    ramp.setColorAt(0, QColor::fromRgba(argbWithOpacity(_color, 0)));
    ramp.setColorAt(1, QColor::fromRgba(argbWithOpacity(_color, 1)));
    painter.fillRect(area, ramp);
    paintBarThumb(painter, std::clamp(_opacity * area.width(), 0.0, area.width()), area.height(),
                  QColor::fromRgba(argbWithOpacity(_color, _opacity)));
}

}  // namespace vd
