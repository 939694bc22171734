/*
 * Builds the rows of a property panel: a label beside a control, plus the switch, toggle button,
 * segmented control and aspect glyph that go with them. The make functions create a control and
 * wrap it in a PropertyRow, whose layout takes ownership. Controls keep a copy of the palette,
 * refreshed by watchProvider, and paint from it. A click only reports the wanted value through
 * onChanged; the shown state changes when the owner calls setValue or setSelected.
 */
#include "ui/widgets/property/property_row.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/decoration_lerp.h"
#include "ui/widgets/fitted_text.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

namespace {

// Fields the style leaves out fall back to fallbackSize, weight 400 and no letter spacing; the
// font family is replaced only when the style names one.
QFont fontOf(const ThemeTextStyle& style, double fallbackSize) {
    QFont font = controlFont(style.fontSize.value_or(fallbackSize), style.fontWeight.value_or(400),
                             style.letterSpacing.value_or(0));
    if (style.fontFamily) font.setFamilies({QString::fromStdString(*style.fontFamily)});
    return font;
}

// A text in a style, fitted to its box (wrapped or a little smaller, cut only when even that
// fails); a cut text can carry its whole self in a tooltip.
class StyledLine : public QWidget {
  public:
    StyledLine(ProviderContainer& container, QString text,
               std::function<ThemeTextStyle(const TessarynPalette&)> styleOf, Qt::Alignment alignment, TextFit fit = {},
               QWidget* parent = nullptr)
        : QWidget(parent), _container(container), _text(std::move(text)), _alignment(alignment), _fit(fit) {
        watchProvider(*this, container, tessarynPaletteProvider, [this, styleOf](const TessarynPalette& palette) {
            // A new style can change the font's metrics, so the text is fitted again and the
            // layout is told that the size hint may differ.
            _style = styleOf(palette);
            refit();
            updateGeometry();
        });
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(fontOf(_style, 12));
        // Rounded up, since a text 80.2 pixels wide would not fit into 80.
        return {int(std::ceil(metrics.horizontalAdvance(_text))), int(std::ceil(metrics.height()))};
    }
    // A minimum width of 0 lets the layout squeeze the line below its text; refit then deals with
    // the shortage.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    void showWholeTextWhenCut() {
        _tooltipWhenCut = true;
        refit();
    }

  protected:
    void resizeEvent(QResizeEvent*) override { refit(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(argbColor(_style.color.value_or(0xFFFFFFFFu)));
        paintFittedText(painter, QRectF(rect()), _fitted, _alignment);
    }

  private:
    void refit() {
        _fitted = fitText(_text, fontOf(_style, 12), size(), _fit);
        // refit runs on every resize and palette change, so the check on _tooltip keeps a second
        // one from being made.
        if (_fitted.cut && _tooltipWhenCut && !_tooltip)
            _tooltip = new TessarynTooltip(this, _container, _text, std::nullopt, TooltipPlacement::left);
        update();
    }

    ProviderContainer& _container;
    QString _text;
    Qt::Alignment _alignment;
    TextFit _fit;
    ThemeTextStyle _style;
    FittedText _fitted;
    bool _tooltipWhenCut = false;
    TessarynTooltip* _tooltip = nullptr;
};

}  // namespace

PropertyRow::PropertyRow(ProviderContainer& container, const QString& label, QWidget* child, QWidget* trailing,
                         const std::optional<QString>& tooltip, QWidget* parent)
    : QWidget(parent) {
    setMinimumHeight(32);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // A long label takes a second line (the row is tall enough for two) or a smaller size.
    auto* text = new StyledLine(container, label, &TessarynDesignTokens::propertyLabelStyleOf, Qt::AlignLeft,
                                TextFit{.maxLines = 2, .smallestPixelSize = 10}, this);
    _label = text;
    _label->setFixedWidth(labelWidth);
    // A given tooltip takes the place of the whole-text one, so the label does not carry two.
    if (tooltip)
        new TessarynTooltip(_label, container, *tooltip, std::nullopt, TooltipPlacement::left);
    else
        text->showWholeTextWhenCut();
    row->addWidget(_label);
    row->addSpacing(8);
    // The label is fixed in width, so the stretch hands the child the width that the label, the
    // gaps and the trailing widget leave.
    row->addWidget(child, 1);
    if (trailing) {
        row->addSpacing(6);
        row->addWidget(trailing);
    }
}

PropertyGroupLabel::PropertyGroupLabel(ProviderContainer& container, const QString& label, QWidget* parent)
    : QWidget(parent), _label(label.toUpper()) {
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        const QFontMetricsF metrics(fontOf(TessarynDesignTokens::propertyGroupLabelStyleOf(palette), 10));
        // The 4 extra pixels are the top inset that paintEvent leaves out of the text box; change
        // both together. A font 13.2 high gives 14 + 4 = 18.
        setFixedHeight(int(std::ceil(metrics.height())) + 4);
        update();
    });
}

void PropertyGroupLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ThemeTextStyle style = TessarynDesignTokens::propertyGroupLabelStyleOf(_palette);
    painter.setFont(fontOf(style, 10));
    painter.setPen(argbColor(style.color.value_or(_palette.textMuted)));
    painter.drawText(QRectF(rect()).adjusted(0, 4, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     _label);
}

PropertyRow* makePropertyValue(ProviderContainer& container, const QString& label, const QString& text) {
    auto* value = new StyledLine(
        container, text,
        [](const TessarynPalette& palette) {
            ThemeTextStyle style;
            style.color = palette.textMuted;
            style.fontSize = 12;
            return style;
        },
        Qt::AlignRight, TextFit{.maxLines = 1, .smallestPixelSize = 10});
    value->showWholeTextWhenCut();
    // value was made without a parent; adding it to the row's layout gives it one.
    return new PropertyRow(container, label, value);
}

PropertyRow* makePropertyScrub(ProviderContainer& container, ScrubInputOptions options, QWidget* trailing,
                               const std::optional<QString>& tooltip) {
    // Copied out first, because options is moved into the input below. The row shows this label,
    // so the input's own is turned off.
    const QString label = options.label;
    options.showLabel = false;
    options.linearDrag = ScrubLinearDrag::automatic;
    return new PropertyRow(container, label, new ScrubInput(container, std::move(options)), trailing, tooltip);
}

PropertyRow* makePropertySliderRow(ProviderContainer& container, PropertySliderOptions options) {
    // A copy is needed: the arguments of the call below may be evaluated in any order, and one of
    // them moves options away.
    const QString label = options.label;
    options.sidePadding = 0;
    options.showValueField = true;
    return new PropertyRow(container, label, new PropertySlider(container, std::move(options)));
}

// ---- switch

TessarynSwitch::TessarynSwitch(ProviderContainer& container, bool value, std::function<void(bool)> onChanged,
                               QWidget* parent)
    : QWidget(parent), _value(value), _t(value ? 1 : 0), _onChanged(std::move(onChanged)) {
    setFixedSize(36, 20);
    setCursor(Qt::PointingHandCursor);
    _anim.setDuration(140);
    _anim.setEasingCurve(QEasingCurve::OutCubic);
    connect(&_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        _t = v.toDouble();
        update();
    });
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Does not call onChanged, so an owner may call it in answer to onChanged without a loop.
void TessarynSwitch::setValue(bool value) {
    if (value == _value) return;
    _value = value;
    _anim.stop();
    // Starts from where the knob is now rather than from an end. Switched off at _t 0.4, it runs
    // from 0.4 back to 0 without a jump.
    _anim.setStartValue(_t);
    _anim.setEndValue(value ? 1.0 : 0.0);
    _anim.start();
}

void TessarynSwitch::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the box abandons the click. _value stays as it is here, so an owner that
    // refuses the change leaves the switch unmoved.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onChanged)
        _onChanged(!_value);
}

void TessarynSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor off = argbColor(_palette.border);
    const QColor on = argbColor(_palette.accent);
    // Blends each channel by _t: 0 gives the border colour, 1 the accent, 0.5 the middle of both.
    const QColor track =
        QColor::fromRgbF(off.redF() + (on.redF() - off.redF()) * _t, off.greenF() + (on.greenF() - off.greenF()) * _t,
                         off.blueF() + (on.blueF() - off.blueF()) * _t);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    painter.setBrush(Qt::white);
    // The 16 pixel knob keeps 2 pixels clear at either end: its left edge runs from 2 to 18, so
    // its right edge stops at 34 of 36.
    painter.drawEllipse(QRectF(2 + 16 * _t, 2, 16, 16));
}

// ---- toggle button

PropertyToggleButton::PropertyToggleButton(ProviderContainer& container, char32_t icon, bool value,
                                           const QString& tooltip, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), _icon(icon), _value(value), _onChanged(std::move(onChanged)) {
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    new TessarynTooltip(this, container, tooltip, std::nullopt, TooltipPlacement::bottom);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Changes the look at once, without animation, and does not call onChanged.
void PropertyToggleButton::setValue(bool value) {
    _value = value;
    update();
}

void PropertyToggleButton::mouseReleaseEvent(QMouseEvent* event) {
    // Reports the opposite value but leaves _value alone; the button looks pressed only after
    // setValue.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onChanged)
        _onChanged(!_value);
}

void PropertyToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BoxDecoration decoration = TessarynDesignTokens::inputDecorationOf(_palette);
    if (_value) {
        decoration.color = _palette.accent;
        decoration.borderColor = _palette.accent;
        decoration.borderRadius = 8;
    }
    decoration.shadows.clear();
    paintBoxDecoration(painter, QRectF(rect()), decoration);
    paintGlyph(painter, QRectF(rect()), _icon, 14, _value ? QColor(Qt::white) : argbColor(_palette.textMuted));
}

// ---- segmented control

TessarynSegmentedControl::TessarynSegmentedControl(ProviderContainer& container, QStringList labels, int selected,
                                                   std::function<void(int)> onChanged, double height,
                                                   double segmentPadding, QWidget* parent)
    : QWidget(parent),
      _container(container),
      _labels(std::move(labels)),
      _selected(selected),
      _onChanged(std::move(onChanged)),
      _segmentPadding(segmentPadding) {
    setFixedHeight(int(std::round(height)));
    setMouseTracking(true);
    // One animated amount per label, in label order. The selected one starts at 1, so the first
    // paint shows no transition.
    for (int i = 0; i < _labels.size(); ++i)
        _amounts.push_back(std::make_unique<AnimatedValue>(this, i == selected ? 1.0 : 0.0));
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void TessarynSegmentedControl::setSelected(int selected) {
    _selected = selected;
    // Every segment is sent to its target, so the old selection fades out while the new one fades
    // in. An index outside the labels fades them all out.
    for (std::size_t i = 0; i < _amounts.size(); ++i) _amounts[i]->animateTo(int(i) == selected ? 1.0 : 0.0, 140);
    update();
}

void TessarynSegmentedControl::setSegmentTooltips(const QStringList& tooltips) {
    // Kept apart from the shown list: fitLabels starts from this one each time, so a tooltip it
    // added itself goes away once the label fits again.
    _givenTooltips = tooltips;
    showTooltips(tooltips);
}

void TessarynSegmentedControl::showTooltips(const QStringList& tooltips) {
    _shownTooltips = tooltips;
    for (QWidget* area : _tooltipAreas) delete area;
    // One slot per label, null where there is no tooltip, so an area's index is its segment's
    // index. Tooltips beyond the last label are ignored.
    _tooltipAreas.assign(std::size_t(_labels.size()), nullptr);
    for (int i = 0; i < _labels.size() && i < tooltips.size(); ++i) {
        if (tooltips[i].isEmpty()) continue;
        // Presses and moves pass through to the control, which decides on them.
        auto* area = new QWidget(this);
        area->setObjectName(QStringLiteral("segment-tooltip-%1").arg(i));
        new TessarynTooltip(area, _container, tooltips[i], std::nullopt, TooltipPlacement::bottom);
        // A child added to a parent that is already visible stays hidden until it is shown.
        area->show();
        _tooltipAreas[std::size_t(i)] = area;
    }
    placeTooltipAreas();
}

QWidget* TessarynSegmentedControl::tooltipArea(int index) const {
    return index >= 0 && std::size_t(index) < _tooltipAreas.size() ? _tooltipAreas[std::size_t(index)] : nullptr;
}

void TessarynSegmentedControl::placeTooltipAreas() {
    // Segments may start and end between pixels; toAlignedRect rounds outwards, so the area covers
    // the whole segment.
    for (std::size_t i = 0; i < _tooltipAreas.size(); ++i)
        if (_tooltipAreas[i]) _tooltipAreas[i]->setGeometry(segmentRect(int(i)).toAlignedRect());
}

QFont TessarynSegmentedControl::labelFont(bool selected) const {
    return controlFont(_labelPixelSize, selected ? 600 : 400);
}

QRectF TessarynSegmentedControl::labelBox(int index) const {
    return segmentRect(index).adjusted(_segmentPadding, 0, -_segmentPadding, 0);
}

std::optional<std::vector<double>> TessarynSegmentedControl::widthsAt(int pixelSize, double inner) const {
    const QFontMetricsF metrics(controlFont(pixelSize, 600));
    const double share = inner / double(_labels.size());
    std::vector<double> needs;
    double needed = 0;
    bool allFitShares = true;
    for (const QString& label : _labels) {
        // The selected (wider) weight, so that a selection never changes the layout.
        needs.push_back(metrics.horizontalAdvance(label) + 2 * _segmentPadding + 1);
        needed += needs.back();
        allFitShares = allFitShares && needs.back() <= share;
    }
    if (allFitShares) return std::vector<double>(needs.size(), share);
    if (needed > inner) return std::nullopt;
    // What is left over is shared out evenly, so short labels keep some room too.
    const double spare = (inner - needed) / double(needs.size());
    for (double& width : needs) width += spare;
    return needs;
}

// One size for every label, the largest at which each fits its segment on one line in the
// selected weight, its segment grown first; a label cut even so shows whole in a tooltip.
void TessarynSegmentedControl::fitLabels() {
    if (_labels.isEmpty()) return;
    // The 6 pixels are the 3 pixel inset on both sides in segmentRect; if the two differed, the
    // widths would not fill the inner box.
    const double inner = std::max(0.0, width() - 6.0);
    // When no size fits, _widths stays empty, segmentRect falls back to equal shares and the
    // smallest size is used.
    _widths.clear();
    _labelPixelSize = kLabelFit.smallestPixelSize;
    for (int size = kLabelPixelSize; size >= kLabelFit.smallestPixelSize; --size) {
        if (const auto widths = widthsAt(size, inner)) {
            _widths = *widths;
            _labelPixelSize = size;
            break;
        }
    }
    QStringList tooltips = _givenTooltips;
    for (int i = 0; i < _labels.size(); ++i) {
        if (i >= tooltips.size()) tooltips << QString();
        // labelBox and labelFont read the widths and size chosen above, so this has to come after
        // that loop. A tooltip from the caller wins over the whole label.
        if (tooltips[i].isEmpty() && fitText(_labels[i], labelFont(true), labelBox(i).size(), kLabelFit).cut)
            tooltips[i] = _labels[i];
    }
    // showTooltips deletes and rebuilds the areas, so it is skipped while a resize leaves the
    // texts unchanged.
    if (tooltips != _shownTooltips) showTooltips(tooltips);
}

void TessarynSegmentedControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLabels();
    // Needed even when the tooltips did not change, since the segments have moved.
    placeTooltipAreas();
}

double TessarynSegmentedControl::selectionAmount(int index) const {
    return index >= 0 && std::size_t(index) < _amounts.size() ? _amounts[std::size_t(index)]->value() : 0.0;
}

QRectF TessarynSegmentedControl::segmentRect(int index) const {
    const QRectF inner = QRectF(rect()).adjusted(3, 3, -3, -3);
    // Fitted widths count only when there is one for each label; before the first fit, and when
    // nothing fitted, the equal shares below apply.
    if (std::size_t(index) < _widths.size() && _widths.size() == std::size_t(_labels.size())) {
        double left = inner.left();
        // A segment starts where the widths before it end: with widths 93, 133 and 73, the third
        // begins 226 pixels into the inner box.
        for (int i = 0; i < index; ++i) left += _widths[std::size_t(i)];
        return {left, inner.top(), _widths[std::size_t(index)], inner.height()};
    }
    const double w = _labels.isEmpty() ? 0 : inner.width() / double(_labels.size());
    return {inner.left() + w * index, inner.top(), w, inner.height()};
}

int TessarynSegmentedControl::segmentAt(const QPointF& point) const {
    // Neighbours share an edge and contains includes edges, so a point right on it goes to the
    // left segment. The 3 pixel frame around the segments gives -1.
    for (int i = 0; i < _labels.size(); ++i)
        if (segmentRect(i).contains(point)) return i;
    return -1;
}

void TessarynSegmentedControl::mouseMoveEvent(QMouseEvent* event) {
    const int at = segmentAt(event->position());
    setCursor(at >= 0 && at != _selected ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TessarynSegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    const int at = segmentAt(event->position());
    // A release counts for the segment under the pointer at that moment; on the selected segment
    // or the frame nothing is reported.
    if (event->button() == Qt::LeftButton && at >= 0 && at != _selected && _onChanged) _onChanged(at);
}

void TessarynSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box = TessarynDesignTokens::inputDecorationOf(_palette);
    box.shadows.clear();
    paintBoxDecoration(painter, QRectF(rect()), box);
    for (int i = 0; i < _labels.size(); ++i) {
        const QRectF segment = segmentRect(i);
        const bool selected = i == _selected;
        // The fill and the text colour follow this amount during a change, while the font weight
        // follows _selected and switches at once.
        const double amount = selectionAmount(i);
        if (amount > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(argbColor(withOpacity(_palette.accent, amount)));
            painter.drawRoundedRect(segment, 6, 6);
        }
        painter.setPen(argbColor(lerpArgb(_palette.textMuted, 0xFFFFFFFFu, amount)));
        const QRectF content = labelBox(i);
        paintFittedText(painter, content, fitText(_labels[i], labelFont(selected), content.size(), kLabelFit),
                        Qt::AlignHCenter);
    }
}

PropertyRow* makePropertySegmented(ProviderContainer& container, const QString& label, QStringList labels, int selected,
                                   std::function<void(int)> onChanged, const QStringList& tooltips) {
    auto* control = new TessarynSegmentedControl(container, std::move(labels), selected, std::move(onChanged));
    if (!tooltips.isEmpty()) control->setSegmentTooltips(tooltips);
    return new PropertyRow(container, label, control);
}

// ---- aspect glyph

QRectF aspectRatioGlyphRect(double ratio, double size) {
    // The 1.4 is the pen width in paintAspectRatioGlyph. A stroke lies half on each side of its
    // path, so the smaller rectangle keeps it inside size. For size 21.4 and ratio 2, s is 20 and
    // the result is 20 by 10 at (0.7, 5.7).
    const double s = size - 1.4;
    const double w = ratio >= 1 ? s : s * ratio;
    const double h = ratio >= 1 ? s / ratio : s;
    return {(size - w) / 2, (size - h) / 2, w, h};
}

void paintAspectRatioGlyph(QPainter& painter, const QRectF& box, double ratio, const QColor& color) {
    // Written as a negation so that NaN is turned away along with zero and negative ratios; zero
    // would give a rectangle without width.
    if (!(ratio > 0)) return;
    const QRectF r = aspectRatioGlyphRect(ratio, std::min(box.width(), box.height())).translated(box.topLeft());
    // Limited to a third of the shorter side, so a flat glyph keeps straight edges: a height of 5
    // gives about 1.67 instead of 2.5.
    const double radius = std::min(2.5, std::min(r.width(), r.height()) / 3);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(r, radius, radius);
    painter.restore();
}

}  // namespace vd
