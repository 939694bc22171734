/*
 * Paints the picker's clickable colour squares, lays them out in wrapping rows, and keeps the
 * recent and preset lists made of them. Both lists discard their squares and build new ones when
 * their inputs change, so a square's fill and selected mark are fixed at construction. A tap goes
 * from the square through a lambda to the list's callback; the list leaves its own current colour
 * alone and waits for setCurrentColor(). Old squares are hidden and released with deleteLater(),
 * since the tap handler of one may still be running.
 */
#include "ui/color_picker/color_swatches.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/library/recent_fills.h"
#include "ui/color_picker/fill_swatch_painter.h"
#include "ui/color_picker/gradient_edits.h"
#include "ui/color_picker/palette_text.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace vd {

FillSwatch::FillSwatch(ProviderContainer& container, FillStyle fill, bool selected, int size, double radius,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _fill(std::move(fill)), _selected(selected), _radius(radius), _onTap(std::move(onTap)) {
    setFixedSize(size, size);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Only arms the long press; the tap itself waits for the release. The flag is cleared on each left
// press, so an earlier hold cannot swallow this press's tap.
void FillSwatch::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _longPressed = false;
    if (onLongPress) {
        if (!_longPress) {
            _longPress = new QTimer(this);
            _longPress->setSingleShot(true);
            _longPress->setInterval(500);
            connect(_longPress, &QTimer::timeout, this, [this] {
                _longPressed = true;
                if (onLongPress) onLongPress();
            });
        }
        _longPress->start();
    }
}

void FillSwatch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (_longPress) _longPress->stop();
    // A hold that already fired onLongPress ends here, so one press never yields both a long press
    // and a tap; the exchange resets the flag for the next one.
    if (std::exchange(_longPressed, false)) return;
    // Qt keeps sending the mouse to the pressed widget, so a release can arrive from outside it;
    // dragging off the square cancels the tap.
    if (_onTap && rect().contains(event->position().toPoint())) _onTap();
}

void FillSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, _radius, _radius);
    painter.save();
    painter.setClipPath(clip);
    if (_storedOrderStrip && _fill.isGradient()) {
        QLinearGradient strip(area.topLeft(), area.topRight());
        QGradientStops stops;
        // QGradient accepts positions from 0 to 1 only, so a stop at 1.2 is painted at 1.0 instead
        // of being dropped.
        for (const auto& stop : _fill.gradient()->stops)
            stops.append({std::clamp(stop.position, 0.0, 1.0), QColor::fromRgba(stop.color)});
        strip.setStops(stops);
        painter.fillRect(area, strip);
    } else {
        paintFillSwatch(painter, area, _fill);
    }
    painter.restore();
    const double border = _selected ? _selectedBorder : 1.0;
    painter.setPen(QPen(QColor::fromRgba(_selected ? TessarynColors::accent() : _palette.border), border));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path moves in by half the border to keep the stroke
    // inside the widget. At size 20, radius 3 and border 2 the rectangle runs from 1 to 19 with
    // corner radius 2.
    const QRectF inner = area.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.drawRoundedRect(inner, std::max(0.0, _radius - border / 2), std::max(0.0, _radius - border / 2));
}

SwatchWrap::SwatchWrap(int spacing, int runSpacing, int wrapWidth, QWidget* parent)
    : QWidget(parent), _spacing(spacing), _runSpacing(runSpacing), _wrapWidth(wrapWidth) {
    setFixedHeight(0);
}

// Takes the child over and places every item again from the start. The child must have its final
// size by now, as nothing here reacts to a later resize.
void SwatchWrap::add(QWidget* child) {
    child->setParent(this);
    _items.push_back(child);
    // setParent() hides a widget, so it has to be shown explicitly.
    child->show();
    int x = 0, y = 0, rowHeight = 0;
    for (QWidget* item : _items) {
        const QSize size = item->size();
        // The x > 0 test lets an item wider than the row stand alone instead of leaving an empty
        // row above it. With 20 px items, spacing 3 and width 240, the tenth ends at 227 and the
        // eleventh would end at 250, so it wraps.
        if (x > 0 && x + size.width() > _wrapWidth) {
            x = 0;
            y += rowHeight + _runSpacing;
            rowHeight = 0;
        }
        item->move(x, y);
        x += size.width() + _spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    setFixedHeight(heightForWrap(_wrapWidth));
}

// Runs the same wrapping as add() without moving anything, so the two loops must stay in step. 23
// items of 20 px with both spacings 3 at width 240 make three rows: 2 * 23 + 20 = 66.
int SwatchWrap::heightForWrap(int width) const {
    int x = 0, y = 0, rowHeight = 0;
    for (const QWidget* item : _items) {
        const QSize size = item->size();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + _runSpacing;
            rowHeight = 0;
        }
        x += size.width() + _spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return _items.empty() ? 0 : y + rowHeight;
}

RecentColors::RecentColors(ProviderContainer& container, uint32_t currentColor, std::function<void(uint32_t)> onColor,
                           std::function<void(const GradientFill&)> onGradient, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _currentColor(currentColor),
      _onColor(std::move(onColor)),
      _onGradient(std::move(onGradient)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    watchProvider(*this, container, recentColorsProvider, [this](const std::vector<FillStyle>& fills) {
        _fills = fills;
        rebuild(fills);
    });
}

void RecentColors::setCurrentColor(uint32_t color) {
    if (color == _currentColor) return;
    _currentColor = color;
    rebuild(_fills);
}

std::vector<FillSwatch*> RecentColors::swatches() const {
    std::vector<FillSwatch*> found;
    // Searches only the current body, since a replaced one stays a child of this widget until its
    // deferred deletion.
    if (_body)
        for (auto* swatch : _body->findChildren<FillSwatch*>()) found.push_back(swatch);
    return found;
}

void RecentColors::rebuild(const std::vector<FillStyle>& fills) {
    if (_body) {
        _body->hide();
        _body->deleteLater();
        _body = nullptr;
    }
    std::vector<FillStyle> kept;
    for (const auto& fill : fills)
        if (fill.isSolid() || _onGradient) kept.push_back(fill);
    setVisible(!kept.empty());
    if (kept.empty()) return;
    _body = new QWidget(this);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new PaletteText(_container, "RECENT", 9, 500, 0, [](const auto& p) { return TessarynDesignTokens::faintTextOf(p); }));
    auto* wrap = new SwatchWrap(4, 0);
    for (const auto& fill : kept) {
        // Compares all 32 bits, so the same red, green and blue with another alpha is not marked;
        // a gradient never is.
        const bool selected = fill.isSolid() && fill.solid()->color == _currentColor;
        std::function<void()> tap;
        if (fill.isSolid())
            tap = [this, color = fill.solid()->color] {
                if (_onColor) _onColor(color);
            };
        else
            tap = [this, gradient = *fill.gradient()] {
                if (_onGradient) _onGradient(gradient);
            };
        wrap->add(new FillSwatch(_container, fill, selected, 20, 3, std::move(tap)));
    }
    column->addWidget(wrap);
    layout()->addWidget(_body);
    _body->show();
}

PresetPalette::PresetPalette(ProviderContainer& container, bool expanded, uint32_t currentColor,
                             std::function<void()> onToggle, std::function<void(uint32_t)> onSelect, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _expanded(expanded),
      _currentColor(currentColor),
      _onSelect(std::move(onSelect)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto* label = new PaletteText(container, "PALETTE", 9, 500, 0, [](const auto& p) { return TessarynDesignTokens::faintTextOf(p); });
    // The label and the caret only report the toggle; the list opens or closes when the owner
    // calls setExpanded().
    label->onTap = onToggle;
    _label = label;
    _caret = new PaletteGlyph(container, expanded ? 0xE13C : 0xE136, 14, [](const auto& p) { return TessarynDesignTokens::faintTextOf(p); });
    _caret->onTap = onToggle;
    header->addWidget(label);
    header->addStretch(1);
    header->addWidget(_caret);
    column->addLayout(header);
    _gap = new QWidget(this);
    _gap->setFixedHeight(4);
    column->addWidget(_gap);
    // Starts empty, but must be in the layout for rebuildSwatches() to find and replace it.
    _grid = new SwatchWrap(3, 3, 240, this);
    column->addWidget(_grid);
    rebuildSwatches();
}

void PresetPalette::setExpanded(bool expanded) {
    if (expanded == _expanded) return;
    _expanded = expanded;
    rebuildSwatches();
}

void PresetPalette::setCurrentColor(uint32_t color) {
    if (color == _currentColor) return;
    _currentColor = color;
    rebuildSwatches();
}

std::vector<FillSwatch*> PresetPalette::swatches() const {
    std::vector<FillSwatch*> found;
    for (auto* item : _grid->items()) found.push_back(static_cast<FillSwatch*>(item));
    return found;
}

// Swaps in a whole new grid because SwatchWrap has no way to remove an item. A collapsed list
// keeps an empty grid, so swatches() returns nothing then and the squares are built again on each
// expansion.
void PresetPalette::rebuildSwatches() {
    _caret->setCodePoint(_expanded ? 0xE13C : 0xE136);
    _gap->setVisible(_expanded);
    _grid->setVisible(_expanded);
    const auto old = _grid->items();
    for (QWidget* item : old) {
        item->hide();
        item->deleteLater();
    }
    auto* fresh = new SwatchWrap(3, 3, 240, this);
    // The layout hands back the old grid's item, which is ours to delete.
    delete layout()->replaceWidget(_grid, fresh);
    _grid->deleteLater();
    _grid = fresh;
    _grid->setVisible(_expanded);
    if (!_expanded) return;
    for (const uint32_t color : kPresetColors)
        _grid->add(new FillSwatch(_container, SolidFill{color}, color == _currentColor, 20, 3, [this, color] {
            if (_onSelect) _onSelect(color);
        }));
}

}  // namespace vd
