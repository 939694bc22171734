/*
 * Draws a slider with a value box and turns drags and typed numbers into the owner's callbacks.
 * The slider works in slider numbers: positions from 0 to 1 when there is a curve, plain values
 * otherwise. A drag goes from sliderNumberAt through report, which applies the curve and
 * transform; a typed number goes through the field's commit. Neither path stores the result: the
 * owner must pass it back through setValue, which refreshes both the slider and its field.
 */
#include "ui/widgets/property_slider.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/emissive_slider_shapes.h"
#include "ui/widgets/range_clamp.h"
#include "ui/widgets/slider_value_text.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace vd {

namespace {
constexpr int kFieldWidth = 62;
constexpr int kRowHeight = 32;
constexpr double kThumbRadius = 6;
constexpr double kTrackInset = 12;  // half the overlay's width

// The style hint lets Qt fall back to another fixed-width font if the named family is not found.
QFont monoFont(double size) {
    QFont font = controlFont(size);
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    return font;
}
}  // namespace

// ---- value field

SliderValueField::SliderValueField(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    setFixedSize(kFieldWidth, kRowHeight);
    setCursor(Qt::IBeamCursor);
    _editor = new QLineEdit(this);
    // The member starts out with a null editor and can be bound only now that the line edit
    // exists.
    _edit = InlineNumberEditor(_editor);
    _editor->setGeometry(rect());
    _editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _editor->setFont(monoFont(11));
    _editor->setTextMargins(6, 0, 6, 0);
    _editor->hide();
    // Escape and focus loss go to the child line edit, so this widget sees them only through the
    // filter.
    _editor->installEventFilter(this);
    connect(_editor, &QLineEdit::returnPressed, this, [this] { commit(); });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _editor->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; "
                           "border-radius: 8px; }")
                .arg(argbColor(TessarynDesignTokens::inputBackgroundOf(palette)).name(QColor::HexArgb),
                     argbColor(palette.textPrimary).name(QColor::HexArgb),
                     argbColor(palette.accent).name(QColor::HexArgb)));
        update();
    });
}

void SliderValueField::setOptions(const PropertySliderOptions& options) {
    _options = options;
    // displayText and paintEvent add their own space before the unit, so one in the option would
    // double it.
    _options.unit = _options.unit.trimmed();
    // Limits the characters, not the shape of the number: "1.2.3" still passes. A minus sign is
    // accepted only when the range goes below zero.
    const QString allowed = _options.min < 0 ? QStringLiteral("[\\d.\\-]*") : QStringLiteral("[\\d.]*");
    _editor->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), _editor));
    update();
}

QString SliderValueField::displayText() const {
    const QString number = formatSliderValue(_options.value, _options.decimals);
    return _options.unit.isEmpty() ? number : number + QLatin1Char(' ') + _options.unit;
}

void SliderValueField::mousePressEvent(QMouseEvent* event) {
    // Accepting keeps the press from passing on to the parent slider.
    event->accept();
    if (!_edit.isOpen()) startEditing();
}

void SliderValueField::startEditing() {
    _edit.open(formatSliderValue(_options.value, _options.decimals), [this] { commit(); });
    update();
}

void SliderValueField::cancel() {
    if (!_edit.isOpen()) return;
    _edit.cancel();
    update();
}

// Return, focus loss and the callback given to open all lead here; the check for an open edit
// makes any later arrival do nothing.
void SliderValueField::commit() {
    if (!_edit.isOpen()) return;
    // Committing what was opened (a click and a click away) must not change a value that the
    // box showed rounded, nor report a change.
    const std::optional<double> typed = _edit.close();
    update();
    if (!typed) return;
    // Clamped first so the transform gets a number in range, and again because its result may
    // leave it. With a range of 0 to 100 and a transform that rounds up to multiples of 30, 250
    // becomes 100, then 120, then 100.
    double v = clampLowerWins(*typed, _options.min, _options.max);
    if (_options.transform) v = clampLowerWins(_options.transform(v), _options.min, _options.max);
    if (v == _options.value) return;
    // The start callback gets the value from before the edit, whereas a drag passes the number
    // under the pointer.
    const double old = _options.value;
    const PropertySliderOptions options = _options;  // a callback may rebuild this field
    if (options.onChangeStart) options.onChangeStart(old);
    if (options.onChanged) options.onChanged(v);
    if (options.onChangeEnd) options.onChangeEnd(v);
}

bool SliderValueField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            cancel();
            // Consumes Escape so it goes no further; focus loss falls through to false because the
            // line edit must still handle it.
            return true;
        }
        if (event->type() == QEvent::FocusOut && _edit.isOpen()) commit();
    }
    return false;
}

void SliderValueField::paintEvent(QPaintEvent*) {
    // The open line edit covers the whole box, so there is nothing to draw beneath it.
    if (_edit.isOpen()) return;
    QPainter painter(this);
    BoxDecoration decoration;
    decoration.color = TessarynDesignTokens::inputBackgroundOf(_palette);
    decoration.borderColor = _palette.border;
    decoration.borderRadius = 8;
    paintBoxDecoration(painter, QRectF(rect()), decoration);
    const QString number = formatSliderValue(_options.value, _options.decimals);
    const QFont numberFont = monoFont(11);
    const QFont unitFont = monoFont(10);
    const double unitWidth =
        _options.unit.isEmpty() ? 0 : QFontMetricsF(unitFont).horizontalAdvance(QLatin1Char(' ') + _options.unit);
    const double numberWidth = QFontMetricsF(numberFont).horizontalAdvance(number);
    const QRectF inner = QRectF(rect()).adjusted(6, 0, -6, 0);
    // Scaled down to fit, aligned right.
    const double scale = std::min(1.0, inner.width() / std::max(1.0, numberWidth + unitWidth));
    painter.save();
    // Puts the origin at the right edge, so scaling shrinks the text towards it. A 15 px unit then
    // spans -15 to 0, and a 35 px number -50 to -15.
    painter.translate(inner.right(), inner.center().y());
    painter.scale(scale, scale);
    painter.setFont(unitFont);
    painter.setPen(argbColor(TessarynDesignTokens::faintTextOf(_palette)));
    if (unitWidth > 0)
        painter.drawText(QRectF(-unitWidth, -16, unitWidth, 32), Qt::AlignVCenter | Qt::AlignRight,
                         QLatin1Char(' ') + _options.unit);
    painter.setFont(numberFont);
    painter.setPen(argbColor(_palette.textPrimary));
    painter.drawText(QRectF(-unitWidth - numberWidth, -16, numberWidth, 32), Qt::AlignVCenter | Qt::AlignRight, number);
    painter.restore();
}

// ---- slider

PropertySlider::PropertySlider(ProviderContainer& container, PropertySliderOptions options, QWidget* parent)
    : QWidget(parent), _options(std::move(options)) {
    setFixedHeight(kRowHeight);
    // Created even when hidden, so setValue and resizeEvent can use it without a null check.
    _field = new SliderValueField(container, this);
    _field->setOptions(_options);
    _field->setVisible(_options.showValueField);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void PropertySlider::setValue(double value) {
    _options.value = value;
    _field->setOptions(_options);
    update();
}

double PropertySlider::positionOf(double value) const {
    if (_options.curve) return _options.curve->toPosition(value);
    // An empty range would divide by zero, so it counts as the left end.
    if (_options.max == _options.min) return 0;
    return clampLowerWins((value - _options.min) / (_options.max - _options.min), 0, 1);
}

// The clamp comes last because the curve or the transform may give a number outside the range.
double PropertySlider::mapped(double sliderNumber) const {
    double v = _options.curve ? _options.curve->toValue(sliderNumber) : sliderNumber;
    if (_options.transform) v = _options.transform(v);
    return clampLowerWins(v, _options.min, _options.max);
}

QRectF PropertySlider::trackRect() const {
    // With a width of 300, the field shown and a side padding of 8, right is 230 and the track
    // runs from 12 to 218. resizeEvent places the field at that same 230, so the two sums must
    // stay in step.
    const double right = width() - (_options.showValueField ? kFieldWidth + _options.sidePadding : 0);
    return {kTrackInset, (kRowHeight - 3) / 2.0, std::max(0.0, right - 2 * kTrackInset), 3};
}

void PropertySlider::resizeEvent(QResizeEvent*) {
    _field->move(int(width() - kFieldWidth - _options.sidePadding), 0);
}

double PropertySlider::sliderNumberOfValue() const {
    if (_options.curve) return positionOf(_options.value);
    return clampLowerWins(_options.value, _options.min, _options.max);
}

double PropertySlider::sliderNumberAt(double x) const {
    const QRectF track = trackRect();
    // Clamping holds a drag beyond either end at that end. On a track from 12 to 218 with a range
    // of 0 to 100, x = 115 gives t = 0.5 and the number 50.
    const double t = track.width() > 0 ? clampLowerWins((x - track.left()) / track.width(), 0, 1) : 0;
    return sliderMin() + t * (sliderMax() - sliderMin());
}

// Phase 0 starts a change, 1 reports a new value and 2 ends it.
void PropertySlider::report(double sliderNumber, int phase) {
    const bool adapted = _options.curve || _options.transform;
    const double v = adapted ? mapped(sliderNumber) : sliderNumber;
    // The callbacks run from a copy, so replacing the options during a call does not destroy the
    // function being run.
    const PropertySliderOptions options = _options;
    if (phase == 0) {
        if (options.onChangeStart) options.onChangeStart(v);
        return;
    }
    if (phase == 2) {
        if (options.onChangeEnd) options.onChangeEnd(v);
        return;
    }
    // A transform can send many pointer positions to one value: when snapping to tens, 41 and 43
    // both give 40. Repeats are dropped by comparing with the value the owner last set; start and
    // end are still reported.
    if (adapted && v == options.value) return;
    if (options.onChanged) options.onChanged(v);
}

void PropertySlider::mousePressEvent(QMouseEvent* event) {
    // The 3 px track is widened by 14 px above and below, to nearly the whole row. Other presses
    // are ignored so that the parent can have them.
    if (event->button() != Qt::LeftButton ||
        !trackRect().adjusted(-kTrackInset, -14, kTrackInset, 14).contains(event->position())) {
        event->ignore();
        return;
    }
    _dragging = true;
    const double number = sliderNumberAt(event->position().x());
    // A press reports both a start and a value, so a click without movement also moves the slider.
    report(number, 0);
    report(number, 1);
    update();
}

void PropertySlider::mouseMoveEvent(QMouseEvent* event) {
    if (_dragging) report(sliderNumberAt(event->position().x()), 1);
}

void PropertySlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!_dragging || event->button() != Qt::LeftButton) return;
    _dragging = false;
    // Sends only the end callback, with the number at the release point; no separate change is
    // reported for it.
    report(sliderNumberAt(event->position().x()), 2);
    update();
}

void PropertySlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF track = trackRect();
    const double span = sliderMax() - sliderMin();
    const double t = span > 0 ? (sliderNumberOfValue() - sliderMin()) / span : 0;
    const double thumbX = track.left() + clampLowerWins(t, 0, 1) * track.width();
    std::optional<double> origin;
    // The origin is passed as a position along the track, while thumbX is a pixel coordinate.
    if (_options.origin) origin = positionOf(*_options.origin);
    EmissiveSliderTrackShape::paint(painter, track, _palette, origin, thumbX, isEnabled());
    EmissiveSliderThumbShape::paint(painter, QPointF(thumbX, track.center().y()), _palette, kThumbRadius,
                                    _dragging ? 1.0 : 0.0, isEnabled());
}

}  // namespace vd
