/*
 * Turns mouse drags, touchpad pans and typed text into values for one numeric field, and paints
 * that field. Both pointer paths run through dragStart, dragUpdate and dragEnd, which work the
 * value out from the start value and the accumulated distance and report it through the option
 * callbacks. _options.value is the owner's value, while _liveValue is the last dragged or typed
 * one, displayed until setValue brings a different owner's value. During text entry a line editor
 * covers the field and paintEvent draws nothing.
 */
#include "ui/widgets/scrub_input.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "core/theme/tessaryn_light_fx.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/channel_clients/scroll_direction.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QRegularExpressionValidator>

#include <cmath>

namespace vd {

namespace {

QFont monoFont(int weight = 400) {
    QFont font = controlFont(11, weight);
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}

// The column of the box the value's text takes, with 2 px on each side: the handle is never
// drawn there, so the knob stops at the text instead of standing in its letters.
QRect valueColumn(const QFontMetricsF& metrics, const QString& text, const QRectF& box, double height) {
    const double width = metrics.horizontalAdvance(text);
    // toAlignedRect rounds outwards, so a text edge that falls within a pixel is still covered.
    return QRectF(box.right() - width - 2, 0, width + 4, height).toAlignedRect();
}

}  // namespace

bool TrackpadScrollDirection::naturalScrolling() {
    return ScrollDirection::natural();
}
void TrackpadScrollDirection::remember(bool inverted) {
    ScrollDirection::setNatural(inverted);
}

ScrubInput::ScrubInput(ProviderContainer& container, ScrubInputOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setFixedHeight(32);
    setCursor(Qt::SizeHorCursor);
    setAttribute(Qt::WA_Hover);
    _editor = new QLineEdit(this);
    _edit = InlineNumberEditor(_editor);
    _editor->setFont(monoFont());
    _editor->setTextMargins(10, 0, 10, 0);
    // The pattern limits the characters, not their order: "1-2" passes, so commitEdit must still
    // cope with a close() that yields no number.
    _editor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\d.\\-]*")), _editor));
    _editor->hide();
    _editor->installEventFilter(this);
    connect(_editor, &QLineEdit::returnPressed, this, [this] { commitEdit(); });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        // The style sheet holds the colours as text, so it is rebuilt for each palette; paintEvent
        // reads _palette afresh.
        _editor->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                           "border-radius: 8px; }")
                .arg(argbColor(TessarynDesignTokens::inputBackgroundOf(palette)).name(QColor::HexArgb),
                     argbColor(palette.textPrimary).name(QColor::HexArgb),
                     argbColor(palette.accent).name(QColor::HexArgb)));
        update();
    });
}

void ScrubInput::setValue(double value) {
    // An unchanged owner's value keeps the live one. With 10 held and the drag at 14, setValue(10)
    // still shows 14, so a refresh in mid-drag does not make the display jump back.
    if (value != _options.value) _liveValue.reset();
    _options.value = value;
    update();
}

double ScrubInput::displayValue() const {
    if (_options.alwaysShowValue) return _options.value;
    return _liveValue.value_or(_options.value);
}

QString ScrubInput::formatValue(double value, bool withUnit) const {
    // Without decimals the fraction is cut towards zero, so -2.7 shows as -2; with decimals the
    // number is rounded, so 2.68 shows as 2.7 at one place.
    const QString number = _options.decimals == 0 ? QString::number(static_cast<long long>(std::trunc(value)))
                                                  : QString::number(value, 'f', _options.decimals);
    return withUnit && !_options.unit.isEmpty() ? number + QLatin1Char(' ') + _options.unit : number;
}

// Share of the range that is filled, or nothing when there is no max or it does not lie above
// lo(), which also rules out a division by zero. In 20 to 120 a value of 45 gives 0.25.
std::optional<double> ScrubInput::progress() const {
    if (!_options.range.max) return std::nullopt;
    const double lo = _options.range.lo();
    const double hi = *_options.range.max;
    if (hi <= lo) return std::nullopt;
    return std::clamp((displayValue() - lo) / (hi - lo), 0.0, 1.0);
}

// ---- drag

void ScrubInput::dragStart(bool trackpad) {
    // The whole drag is measured from this one value, so rounding to the step grid does not build
    // up from move to move.
    _dragStartValue = _options.value;
    _dragDistance = 0;
    _dragSign = trackpad && !TrackpadScrollDirection::naturalScrolling() ? -1 : 1;
    // paintEvent gives the handle the same travel, the width less 9, so in whole-track mode the
    // handle keeps pace with the pointer, apart from snapping.
    _trackWidth = std::max(1.0, double(width()) - 9);
    // The width and the mode are fixed here for the whole drag; a resize on the way does not
    // change how far a pixel goes.
    _stepPerPixel = scrubStepPerPixel(_options.range, _options.linearDrag, _trackWidth);
    _dragging = true;
    update();
    // Called last, so that the callback already finds isDragging() true and the drag's state
    // complete.
    if (_options.onChangeStart) _options.onChangeStart();
}

void ScrubInput::dragUpdate(double dx, bool fine) {
    if (!_dragging) return;
    // Fine mode scales just this increment, so pressing Shift in mid-drag causes no jump: 50 px
    // and then 30 px with Shift make 53.
    _dragDistance += dx * _dragSign * (fine ? 0.1 : 1.0);
    // _dragDistance itself is neither snapped nor clamped. Small moves add up until they reach the
    // next step, and a pointer that went 40 px past the end must come back those 40 px before the
    // value leaves the limit.
    const double v = scrubValueFromDrag(_options.range, _dragStartValue, _dragDistance, _trackWidth, _stepPerPixel);
    _liveValue = v;
    update();
    if (_options.onChanged) _options.onChanged(v);
}

void ScrubInput::dragEnd() {
    // Callers need not know whether a drag is running: a plain click or a repeated end stops here,
    // and onChangeEnd fires once per drag.
    if (!_dragging) return;
    const double v = scrubValueFromDrag(_options.range, _dragStartValue, _dragDistance, _trackWidth, _stepPerPixel);
    // Cleared before the callback, so a dragEnd() called from within it does nothing.
    _dragging = false;
    _liveValue = v;
    update();
    if (_options.onChangeEnd) _options.onChangeEnd(v);
}

void ScrubInput::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || _edit.isOpen()) return;
    _mouseDown = true;
    _pressX = _lastX = event->position().x();
}

void ScrubInput::mouseMoveEvent(QMouseEvent* event) {
    if (!_mouseDown) return;
    const double x = event->position().x();
    // A drag begins once the pointer has moved sideways past the toolkit's threshold.
    if (!_dragging) {
        if (std::abs(x - _pressX) < QApplication::startDragDistance()) return;
        dragStart(false);
        // Counting from the press keeps the distance spent on the threshold: pressed at 100 and
        // first past it at 112, the drag opens with a move of 12 px.
        _lastX = _pressX;
    }
    dragUpdate(x - _lastX, event->modifiers().testFlag(Qt::ShiftModifier));
    _lastX = x;
}

void ScrubInput::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    _mouseDown = false;
    dragEnd();
}

void ScrubInput::wheelEvent(QWheelEvent* event) {
    // A trackpad's two-finger pan arrives as phased scrolls with pixel deltas.
    const bool touchpad = event->device() && event->device()->type() == QInputDevice::DeviceType::TouchPad;
    if (!touchpad || event->phase() == Qt::NoScrollPhase || _edit.isOpen()) {
        // Qt hands an ignored wheel event on to the parent, so an ordinary mouse wheel over the
        // field can still scroll what contains it.
        event->ignore();
        return;
    }
    // Must precede dragStart, which reads the setting to choose the drag's sign.
    TrackpadScrollDirection::remember(event->inverted());
    const bool fine = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->phase()) {
        case Qt::ScrollBegin:
            dragStart(true);
            break;
        case Qt::ScrollUpdate:
            // A pan whose ScrollBegin did not start a drag here starts one now; dragUpdate would
            // otherwise drop the movement.
            if (!_dragging) dragStart(true);
            // Qt reports the scroll distance, which runs against the fingers unless scrolling
            // is natural; the drag's sign for the setting turns it back into finger movement.
            dragUpdate(event->pixelDelta().x(), fine);
            break;
        case Qt::ScrollEnd:
        // Momentum means the fingers have left the pad, so the value stops there instead of
        // coasting on. Later momentum events find no drag and change nothing.
        case Qt::ScrollMomentum:
            dragEnd();
            break;
        default:
            break;
    }
    event->accept();
}

// ---- text entry

void ScrubInput::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) startEditing();
}

void ScrubInput::startEditing() {
    // A pending press is forgotten and a running drag is closed first, so its onChangeEnd arrives
    // before the editor opens.
    _mouseDown = false;
    if (_dragging) dragEnd();
    _editor->setGeometry(rect());
    // The unit stays out: even the space before it would fail the validator, and QLineEdit emits
    // returnPressed only for text that passes.
    _edit.open(formatValue(_options.value, false), [this] { commitEdit(); });
    update();
}

void ScrubInput::cancelEdit() {
    if (!_edit.isOpen()) return;
    _edit.cancel();
    update();
}

void ScrubInput::commitEdit() {
    // Return, loss of focus and the callback given to open() can all lead here, so a further call
    // for an edit already closed must do nothing.
    if (!_edit.isOpen()) return;
    // The text it opened with, committed unchanged, is no edit: 2.7 shown as 2 stays 2.7.
    const std::optional<double> typed = _edit.close();
    update();
    if (!typed) return;
    // Typed values are clamped but not snapped: in 0 to 100 with step 5, 42 stays 42 and 250
    // becomes 100.
    const double v = _options.range.clamp(*typed);
    _liveValue = v;
    // Compared after clamping, so typing 250 while the value already stands at a max of 100 calls
    // no callback.
    if (v == _options.value) return;
    const ScrubInputOptions options = _options;  // a callback may rebuild this control
    if (options.onChangeStart) options.onChangeStart();
    if (options.onChanged) options.onChanged(v);
    if (options.onChangeEnd) options.onChangeEnd(v);
}

// Watches the line editor for the two ways out that it does not signal through returnPressed:
// Escape drops the text, loss of focus commits it.
bool ScrubInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
                cancelEdit();
                // Consumed, so the same Escape does not travel on to a parent, such as a dialog
                // that would close on it.
                return true;
            }
        }
        // The event is not consumed, as the line editor needs its own FocusOut handling too.
        if (event->type() == QEvent::FocusOut && _edit.isOpen()) commitEdit();
    }
    return false;
}

// ---- display

void ScrubInput::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}

void ScrubInput::leaveEvent(QEvent*) {
    _hovered = false;
    update();
}

void ScrubInput::resizeEvent(QResizeEvent*) {
    _editor->setGeometry(rect());
}

void ScrubInput::paintEvent(QPaintEvent*) {
    if (_edit.isOpen()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const bool active = _hovered || _dragging;
    const bool dark = _palette.isDark();
    BoxDecoration box;
    box.color = TessarynDesignTokens::inputBackgroundOf(_palette);
    box.borderColor = _dragging  ? TessarynLightFx::rimColorOf(_palette, GlowLevel::engaged)
                      : _hovered ? TessarynLightFx::rimColorOf(_palette, GlowLevel::hover)
                                 : _palette.border;
    box.borderRadius = 8;
    painter.save();
    // Holds the fill's glow and the handle's shadow inside the rounded corners.
    painter.setClipPath(roundedBox(QRectF(rect()), 8));
    paintBoxDecoration(painter, QRectF(rect()), box);

    const std::optional<double> p = progress();
    // Left edge of the handle, running from 2 to w - 7; with the handle 5 px wide, 2 px stay free
    // at both ends. Half way along a 200 px field it is 97.5.
    const double d = p ? *p * std::max(0.0, w - 9) + 2 : 0;
    const QString valueText = formatValue(displayValue());
    const QFont valueFont = monoFont(_dragging ? 700 : 400);
    // The value claims its width first, up to w - 28, and the label gets the remainder: in 128 px
    // a value 60 px wide leaves the label at most 40.
    const double e = std::max(0.0, w - 28);
    const double f = std::min(QFontMetricsF(valueFont).horizontalAdvance(valueText), e);
    double h = 0;
    if (_options.showLabel)
        h = std::min(QFontMetricsF(controlFont(11)).horizontalAdvance(_options.label), std::max(0.0, e - f));
    // The fill runs from 4 to the handle's left edge, so at the bottom of the range, where d is 2,
    // it has no width and is left out.
    if (p && d - 4 > 0) {
        const double t = dark ? (active ? 0.46 : 0.32) : (active ? 0.28 : 0.16);
        std::vector<uint32_t> colors;
        for (uint32_t c : _palette.accentGradientColors) colors.push_back(withOpacity(c, t));
        const QRectF fill(4, 4, d - 4, height() - 8);
        if (active)
            paintBoxShadows(painter, fill, 4, {BoxShadow{withOpacity(_palette.accent, dark ? 0.55 : 0.35), {}, 6, -1}});
        painter.setPen(Qt::NoPen);
        // The gradient spans the whole track rather than the fill, so a growing bar uncovers
        // further colours instead of stretching the same ones.
        painter.setBrush(LinearGradientStyle::horizontal(colors).toQGradient(QRectF(4, 4, std::max(1.0, w - 8), 1)));
        painter.drawRoundedRect(fill, 4, 4);
    }
    const QString shown = QFontMetricsF(valueFont).elidedText(valueText, Qt::ElideRight, e);
    // The right edge lies at w - 10; the 2 px beyond the measured width are slack on the left for
    // a right-aligned text.
    const QRectF valueBox(w - 10 - f - 2, 0, f + 2, height());
    if (p) {
        // Within 4 px of a text the handle fades (at the top of the range it stands 3 px from the
        // value), and it is never drawn within the value's column: its text stays whole to read.
        const bool overlaps = (f > 0 && d + 9 > w - 10 - f && d - 4 < w - 10) || (h > 0 && d - 4 < 10 + h);
        const QRectF handle(d, 7, 5, height() - 14);
        // The first picture shows the handle as it is; later changes fade over 140 ms.
        if (_handlePainted)
            _handleOpacity.animateTo(overlaps ? 0.3 : 1.0, 140);
        else if (_handleOpacity.target() != (overlaps ? 0.3 : 1.0))
            _handleOpacity.jumpTo(overlaps ? 0.3 : 1.0);
        _handlePainted = true;
        painter.save();
        painter.setOpacity(_handleOpacity.value());
        // Intersecting keeps the rounded clip set above in force; the matching restore() brings
        // the column back before the text is drawn.
        if (f > 0)
            painter.setClipRegion(
                QRegion(rect()).subtracted(valueColumn(QFontMetricsF(valueFont), shown, valueBox, height())),
                Qt::IntersectClip);
        paintBoxShadows(painter, handle, 2.5, {BoxShadow{0x4D000000u, QPointF(0, 1), active ? 4.0 : 2.0, 0}});
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(_palette.textPrimary));
        painter.drawRoundedRect(handle, 2.5, 2.5);
        painter.restore();
    }
    QFont shownFont = valueFont;
    shownFont.setUnderline(_hovered && !_dragging);
    painter.setFont(shownFont);
    painter.setPen(argbColor(_palette.textPrimary));
    painter.drawText(valueBox, Qt::AlignVCenter | Qt::AlignRight, shown);
    if (h > 0) {
        painter.setFont(controlFont(11));
        painter.setPen(argbColor(active ? _palette.textPrimary : _palette.textSecondary));
        painter.drawText(QRectF(10, 0, h, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(controlFont(11)).elidedText(_options.label, Qt::ElideRight, h));
    }
    painter.restore();
}

}  // namespace vd
