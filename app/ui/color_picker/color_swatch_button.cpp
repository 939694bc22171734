/*
 * Draws fill swatches and opens the colour picker in a popover beside one. Each opening creates a
 * PopoverCanvasPick that the button and the picker's callbacks share: picker values are noted
 * there and then forwarded to the owner, while fills from the canvas go to the owner and, through
 * onCurrentChanged, back into the picker. The button, the picker and the popover can disappear at
 * different times, so the callbacks hold guarded or weak pointers and test them on each call.
 * Opening again first disposes of the previous pick and dismisses its popover.
 */
#include "ui/color_picker/color_swatch_button.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/color_picker/advanced_color_picker.h"
#include "ui/color_picker/fill_swatch_painter.h"
#include "ui/color_picker/popover_canvas_pick.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_route.h"
#include "ui/widgets/tessaryn_popover.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vd {

namespace {

// The raised surface the picker sits on.
class PickerSurface : public QWidget {
  public:
    explicit PickerSurface(uint32_t background) : _background(background) {
        // Leaves the margin around the rounded box see-through, so the shadow falls on what lies
        // behind.
        setAttribute(Qt::WA_TranslucentBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // These insets of 8, 4, 8 and 12 leave room for the shadow, with more below because it is
        // shifted down by 4. The layout margins and the popover offset in showColorPicker repeat
        // these numbers, so change them together.
        const QRectF box = QRectF(rect()).adjusted(8, 4, -8, -12);
        paintBoxShadows(painter, box, 12, {BoxShadow{0x33000000u, QPointF(0, 4), 16, 0}});
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(_background));
        painter.drawRoundedRect(box, 12, 12);
    }

  private:
    uint32_t _background;
};

}  // namespace

// Prefers the left of the anchor, falls back to below it, then moves up to leave 400 px of height.
// In a window 800 high, an anchor at (1000, 500) gives (752, 400). An anchor at (200, 100) would
// give a left of -48, so the result is (200, 130). In a window lower than 400, top stops at 0.
QPointF swatchPopoverOrigin(const QPointF& anchorTopLeft, double windowHeight) {
    double left = anchorTopLeft.x() - 240 - 8;
    double top = anchorTopLeft.y();
    if (left < 8) {
        left = anchorTopLeft.x();
        top = anchorTopLeft.y() + 30;
    }
    if (top + 400 > windowHeight) top = std::max(0.0, windowHeight - 400);
    return {left, top};
}

// Decides whether showColorPicker passes a canvas callback, and with it whether the picker shows
// its eyedropper.
bool canPickFromCanvasHere(const QWidget* context) {
    return OverlayRoute::of(context) == nullptr;
}

ColorSwatchButton::ColorSwatchButton(ProviderContainer& container, FillStyle fill,
                                     std::function<void(const FillStyle&)> onChanged,
                                     std::function<void(const FillStyle&)> onChangeEnd, QWidget* anchor,
                                     QWidget* parent)
    : QWidget(parent),
      _container(container),
      _fill(std::move(fill)),
      _onChanged(std::move(onChanged)),
      _onChangeEnd(std::move(onChangeEnd)),
      _anchor(anchor) {
    setFixedSize(24, 24);
    setCursor(Qt::PointingHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// The pick is disposed of before the popover is dismissed, the same order as in showColorPicker,
// because the popover's callbacks can still reach the pick.
ColorSwatchButton::~ColorSwatchButton() {
    if (_canvasPick) _canvasPick->dispose();
    if (_popover) _popover->dismiss();
}

TessarynPopoverController* ColorSwatchButton::popover() const {
    return _popover;
}

// An open picker is not touched: this changes the swatch and the fill that the next popover starts
// from.
void ColorSwatchButton::setFill(const FillStyle& fill) {
    if (sameSwatchFill(fill, _fill)) return;
    _fill = fill;
    update();
}

void ColorSwatchButton::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the button does nothing, so a press can be abandoned by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) showColorPicker();
}

void ColorSwatchButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels, from 0.5 to 23.5 in the 24 px
    // button, and keeps the line sharp.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    painter.save();
    painter.setClipPath(clip);
    paintFillSwatch(painter, QRectF(rect()).adjusted(1, 1, -1, -1), _fill);
    // Drops the clip; otherwise it would cut away the border, which lies outside it.
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(_palette.borderStrong), 1));
    painter.drawRoundedRect(outer, 8, 8);
}

void ColorSwatchButton::showColorPicker() {
    QWidget* anchor = _anchor ? _anchor.data() : this;
    // A hidden or empty anchor gives no usable position, so nothing opens and an open popover
    // stays as it is.
    if (!anchor->isVisible() || anchor->size().isEmpty()) return;
    QWidget* top = window();
    // mapTo needs the anchor to be inside this button's own window.
    const QPointF origin = swatchPopoverOrigin(anchor->mapTo(top, QPointF(0, 0)), top->height());
    const bool canPick = canPickFromCanvasHere(this);
    if (_canvasPick) _canvasPick->dispose();
    if (_popover) _popover->dismiss();

    auto pick = std::make_shared<PopoverCanvasPick>(_fill);
    _canvasPick = pick;
    // Read once, so the surface keeps this background for as long as it is open.
    const TessarynPalette palette = _container.read(tessarynPaletteProvider);
    auto* surface = new PickerSurface(palette.background);
    auto* column = new QVBoxLayout(surface);
    // The surface's own shadow margin plus the 12 px padding around the picker.
    column->setContentsMargins(8 + 12, 4 + 12, 8 + 12, 12 + 12);
    // Ties the surface to the layout's size hint, so it grows and shrinks with the picker's body.
    column->setSizeConstraint(QLayout::SetFixedSize);
    QPointer<ColorSwatchButton> self(this);
    std::function<void(std::optional<int>)> onPick;
    if (canPick)
        onPick = [self, weak = std::weak_ptr<PopoverCanvasPick>(pick)](std::optional<int> stopIndex) {
            // This callback ends up inside the picker and holds the pick weakly; a request does
            // nothing once the pick or the button is gone.
            auto pick = weak.lock();
            if (!self || !pick) return;
            // The first callback sends its fill to both _onChanged and _onChangeEnd, as a settled
            // value; the second sends to _onChanged alone, as a live one.
            pick->run(
                self->_container,
                [self](const FillStyle& fill, bool) {
                    if (!self) return;
                    if (self->_onChanged) self->_onChanged(fill);
                    if (self->_onChangeEnd) self->_onChangeEnd(fill);
                },
                [self](const FillStyle& fill) {
                    if (self && self->_onChanged) self->_onChanged(fill);
                },
                stopIndex);
        };
    auto* picker = new AdvancedColorPicker(
        _container, pick->current(),
        [self, pick](const FillStyle& fill) {
            // The pick is told first and without regard to the button, so it has the latest fill
            // before the owner reacts.
            pick->note(fill);
            if (self && self->_onChanged) self->_onChanged(fill);
        },
        [self, pick](const FillStyle& fill) {
            pick->note(fill);
            if (self && self->_onChangeEnd) self->_onChangeEnd(fill);
        },
        onPick);
    _picker = picker;
    QPointer<AdvancedColorPicker> guard(picker);
    // The picker's callbacks own the pick, so the pick refers back through a guarded pointer,
    // which turns null when the picker is deleted.
    pick->onCurrentChanged = [guard](const FillStyle& fill) {
        if (guard) guard->setFill(fill);
    };
    column->addWidget(picker);
    std::weak_ptr<PopoverCanvasPick> weak = pick;
    // The surface's margins stand outside the picker's 264 px panel: shift by them.
    _popover = showTessarynPopover(
        surface, this, std::nullopt,
        [weak] {
            auto pick = weak.lock();
            return pick && pick->isArmed();
        },
        origin.x() - 8,
        [weak] {
            if (auto pick = weak.lock()) pick->cancelSoon();
        },
        origin.y() - 4);
}

// The palette is a copy and is not watched, so a tile keeps the colours it was built with. A
// fractional size is rounded, 22.5 to 23.
SwatchTile::SwatchTile(ProviderContainer& container, const QString& tooltip, TessarynPalette palette, double size,
                       bool selected, std::function<void()> onTap, FillStyle fill, QWidget* parent)
    : QWidget(parent),
      _palette(std::move(palette)),
      _selected(selected),
      _onTap(std::move(onTap)),
      _fill(std::move(fill)) {
    setFixedSize(int(std::round(size)), int(std::round(size)));
    setCursor(Qt::PointingHandCursor);
    new TessarynTooltip(this, container, tooltip, std::nullopt, TooltipPlacement::bottom);
}

void SwatchTile::mouseReleaseEvent(QMouseEvent* event) {
    if (_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) _onTap();
}

void SwatchTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    painter.save();
    painter.setClipPath(clip);
    paintFillSwatch(painter, QRectF(rect()), _fill);
    painter.restore();
    const double border = _selected ? 2 : 1;
    painter.setPen(QPen(QColor::fromRgba(_selected ? TessarynColors::accent() : _palette.border), border));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the whole stroke inside the tile, and the smaller
    // radius keeps its outer corner at 8: a selected tile has a 2 px pen, inset 1 and radius 7,
    // any other a 1 px pen, inset 0.5 and radius 7.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 8 - border / 2,
                            8 - border / 2);
}

}  // namespace vd
