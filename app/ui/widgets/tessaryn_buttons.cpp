/*
 * Draws five kinds of push button on top of TessarynPressable, which supplies the palette and the
 * hover, press and busy state. In the four that fade, stateChanged picks new targets and
 * paintEvent draws whatever the fades show at that moment, so most colours are chosen in one place
 * and painted in another. The labelled buttons measure their content in the size hint and again
 * while painting, and both must use the same font, icon size and gaps or labels get cut or sit off
 * centre. Setters that alter the content call updateGeometry so that layouts ask for the hint
 * again.
 */
#include "ui/widgets/tessaryn_buttons.h"

#include "core/theme/tessaryn_design_tokens.h"
#include "core/theme/tessaryn_light_fx.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/shadow_underlay.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace vd {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The result is fractional. The size hints round their sum up with ceil, so 62.3 becomes 63 and
// the label still fits.
double textWidth(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// Label cut with an ellipsis to width, drawn left-aligned and vertically centred in row.
void drawLabel(QPainter& painter, const QRectF& row, const QFont& font, const QColor& color, const QString& text) {
    // Font and pen stay set on the painter afterwards. The text is measured with the font that
    // draws it, so a label that fits the row comes back from elidedText unchanged.
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, row.width());
    painter.drawText(row, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

// The box of a button pressed down by offset (0..1) of a pixel.
QRectF pressedBox(const QWidget& widget, double offset) {
    // The box moves without changing size, so at offset 1 its bottom edge lies a pixel below the
    // widget. Callers take one pixel off the bottom to make room: a 36 px high button paints from
    // 0 to 35 at rest and from 1 to 36 when fully down.
    return QRectF(widget.rect()).translated(0, offset);
}

}  // namespace

// ---- call to action

TessarynCtaButton::TessarynCtaButton(ProviderContainer& container, QString label, std::function<void()> onPressed,
                                     QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent),
      _label(std::move(label)),
      _background(this, TessarynLightFx::ctaOf(palette(), false, false, _metrics.cornerRadius)),
      _sheen(this, TessarynLightFx::topSheenOf(palette(), _metrics.cornerRadius, false, false)) {
    _shadow = new ShadowUnderlay(this, {}, _metrics.cornerRadius);
    syncShadow();
}

// Hands the underlay the shadows of the background as shown now, moved down with the pressed box
// so that they stay attached to it. The list is a copy, so the shift does not add up from one call
// to the next. The 0.5 for an inactive button matches the painter opacity in paintEvent.
void TessarynCtaButton::syncShadow() {
    if (!_shadow) return;
    std::vector<BoxShadow> shadows = _background.shown().shadows;
    for (BoxShadow& shadow : shadows) shadow.offset += QPointF(0, pressOffset());
    _shadow->setShadows(std::move(shadows));
    _shadow->setRadius(_metrics.cornerRadius);
    _shadow->setPresentation(isActive() ? 1.0 : 0.5);
}

void TessarynCtaButton::setIcon(std::optional<char32_t> icon) {
    _icon = icon;
    updateGeometry();
    update();
}

// The corner radius is part of the background and sheen decorations, so new metrics have to go
// through stateChanged to rebuild both targets. A repaint alone would keep the old corners.
void TessarynCtaButton::setMetrics(TessarynButtonMetrics metrics) {
    _metrics = metrics;
    stateChanged();
    updateGeometry();
    update();
}

// The value is the whole width of the hint: sizeHint takes it as it is and adds no padding. It
// also keeps the hint steady when the spinner replaces the label. An empty value goes back to
// measuring.
void TessarynCtaButton::setFixedContentWidth(std::optional<double> width) {
    _fixedWidth = width;
    updateGeometry();
}

// Fixed holds the button at its hinted width, while Preferred lets a layout stretch or shrink it.
// The height is fixed in both cases.
void TessarynCtaButton::setContentWidth(bool contentWidth) {
    _contentWidth = contentWidth;
    setSizePolicy(contentWidth ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
}

// While busy only the 16 px spinner counts, as paintEvent then draws neither icon nor label.
// Otherwise an icon adds its size and a 7 px gap: a 40 px label with the default 15 px icon gives
// 62.
double TessarynCtaButton::contentWidth() const {
    if (isBusy()) return 16;
    const double label = textWidth(controlFont(_metrics.fontSize, 600), _label);
    return _icon ? _metrics.iconSize + 7 + label : label;
}

// With the default padding of 14 on each side, a content of 62 hints 90 by 36, and a busy button
// without a fixed width 44 by 36.
QSize TessarynCtaButton::sizeHint() const {
    const double w = _fixedWidth ? *_fixedWidth : contentWidth() + 2 * _metrics.horizontalPadding;
    return {int(std::ceil(w)), int(std::ceil(_metrics.height))};
}

// Background and sheen get the same state and duration so that they fade in step.
void TessarynCtaButton::stateChanged() {
    _background.setTarget(TessarynLightFx::ctaOf(palette(), hot(), down(), _metrics.cornerRadius), fadeMs());
    _sheen.setTarget(TessarynLightFx::topSheenOf(palette(), _metrics.cornerRadius, hot(), down()), fadeMs());
    syncShadow();
}

void TessarynCtaButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!isActive()) painter.setOpacity(0.5);
    const QRectF box = pressedBox(*this, pressOffset()).adjusted(0, 0, 0, -1);
    // A running fade changes the shadows between calls of stateChanged, so each repaint copies
    // them again.
    syncShadow();
    BoxDecoration decoration = _background.shown();
    // The underlay draws the shadows; left in, they would be painted a second time here.
    decoration.shadows.clear();
    paintBoxDecoration(painter, box, decoration);

    const double available = std::max(0.0, box.width() - 2 * _metrics.horizontalPadding);
    // Capping the content at the space within the padding keeps it centred when the button is
    // narrower than its hint. The label takes the loss and is elided, while the icon keeps its
    // size.
    const double content = std::min(contentWidth(), available);
    const double left = box.left() + (box.width() - content) / 2;
    if (isBusy()) {
        paintSpinner(painter, QRectF(left, box.center().y() - 8, 16, 16), 2, argbColor(kWhite), spinnerAngle());
    } else {
        double x = left;
        if (_icon) {
            paintGlyph(painter, QRectF(x, box.top(), _metrics.iconSize, box.height()), *_icon, _metrics.iconSize,
                       argbColor(kWhite));
            x += _metrics.iconSize + 7;
        }
        // The row is what remains after the icon, plus one pixel so that rounding does not elide a
        // label that fits exactly.
        drawLabel(painter, QRectF(x, box.top(), left + content - x + 1, box.height()),
                  controlFont(_metrics.fontSize, 600), argbColor(kWhite), _label);
    }
    // The sheen lies over the label and the spinner, so this call has to come last.
    paintBoxDecoration(painter, box, _sheen.shown());
}

// ---- secondary

TessarynSecondaryButton::TessarynSecondaryButton(ProviderContainer& container, QString label,
                                                 std::function<void()> onPressed, QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent),
      _label(std::move(label)),
      _fill(this, TessarynDesignTokens::outlineFillOf(palette(), false, false)) {}

// Only the fill fades. Border and text colours are read from the palette in paintEvent and switch
// at the next repaint.
void TessarynSecondaryButton::stateChanged() {
    _fill.setTarget(TessarynDesignTokens::outlineFillOf(palette(), hot(), down()), fadeMs());
}

void TessarynSecondaryButton::setIcon(std::optional<char32_t> icon) {
    _icon = icon;
    updateGeometry();
    update();
}

// The fade holds just a colour and the radius is read while painting, so no new target is needed
// here, unlike in the call to action.
void TessarynSecondaryButton::setMetrics(TessarynButtonMetrics metrics) {
    _metrics = metrics;
    updateGeometry();
    update();
}

// A 15 px icon adds 15 + 7 and a 14 px one 14 + 6. Busy discards the measured sum, since the
// spinner is drawn alone.
QSize TessarynSecondaryButton::sizeHint() const {
    double content = textWidth(controlFont(_metrics.fontSize), _label);
    if (_icon) content += _metrics.iconSize + iconGap();
    if (isBusy()) content = 16;
    return {int(std::ceil(content + 2 * _metrics.horizontalPadding)), int(std::ceil(_metrics.height))};
}

// Live changes colours but not the size, so a repaint is enough.
void TessarynSecondaryButton::setLive(bool live) {
    _live = live;
    update();
}

void TessarynSecondaryButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isActive()) painter.setOpacity(0.5);
    const QRectF box = pressedBox(*this, pressOffset()).adjusted(0, 0, 0, -1);
    BoxDecoration decoration;
    decoration.color = _fill.shown();
    decoration.borderColor = _live ? palette().borderStrong : palette().border;
    decoration.borderRadius = _metrics.cornerRadius;
    paintBoxDecoration(painter, box, decoration);

    const QColor color = argbColor(_live ? palette().textPrimary : palette().textMuted);
    if (isBusy()) {
        paintSpinner(painter, QRectF(box.center().x() - 8, box.center().y() - 8, 16, 16), 2, color, spinnerAngle());
        return;
    }
    const QFont font = controlFont(_metrics.fontSize);
    const double available = std::max(0.0, box.width() - 2 * _metrics.horizontalPadding);
    double content = textWidth(font, _label) + (_icon ? _metrics.iconSize + iconGap() : 0);
    content = std::min(content, available);
    double x = box.left() + (box.width() - content) / 2;
    const double right = x + content;
    if (_icon) {
        paintGlyph(painter, QRectF(x, box.top(), _metrics.iconSize, box.height()), *_icon, _metrics.iconSize, color);
        x += _metrics.iconSize + iconGap();
    }
    drawLabel(painter, QRectF(x, box.top(), right - x + 1, box.height()), font, color, _label);
}

// ---- accent pill

TessarynAccentPill::TessarynAccentPill(ProviderContainer& container, QString label, std::function<void()> onPressed,
                                       QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent),
      _label(std::move(label)),
      _fill(this, TessarynLightFx::accentFillOf(palette(), false, false)) {}

void TessarynAccentPill::stateChanged() {
    _fill.setTarget(TessarynLightFx::accentFillOf(palette(), hot(), down()), fadeMs());
}

void TessarynAccentPill::setIcon(std::optional<char32_t> icon) {
    _icon = icon;
    updateGeometry();
    update();
}

// A busy pill keeps its label and puts the spinner in the place of the icon. A 40 px label gives
// 59 when busy, 58 with an icon and 40 plain, so a pill with an icon grows by a single pixel when
// it turns busy.
double TessarynAccentPill::contentWidth() const {
    const double label = textWidth(controlFont(12, 600), _label);
    if (isBusy()) return 13 + 6 + label;
    return _icon ? 14 + 4 + label : label;
}

QSize TessarynAccentPill::sizeHint() const {
    // The outer margin is part of the tap area but not of the pill.
    return {int(std::ceil(contentWidth() + 2 * 12 + 2 * outerMargin)), 28};
}

void TessarynAccentPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isActive()) painter.setOpacity(0.5);
    // A widget of 86 by 28 gets a pill of 82 by 27: two pixels off each side for the margin and
    // one off the bottom for the press to move into.
    const QRectF box = pressedBox(*this, pressOffset()).adjusted(outerMargin, 0, -outerMargin, -1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(argbColor(_fill.shown()));
    painter.drawRoundedRect(box, 6, 6);
    const double available = std::max(0.0, box.width() - 24);
    const double content = std::min(contentWidth(), available);
    double x = box.left() + (box.width() - content) / 2;
    const double right = x + content;
    const QColor white = argbColor(kWhite);
    // Busy is tested first, so the spinner wins over an icon. The steps of x repeat the widths
    // that contentWidth added, which leaves the label the rest up to right.
    if (isBusy()) {
        paintSpinner(painter, QRectF(x, box.center().y() - 6.5, 13, 13), 2, white, spinnerAngle());
        x += 13 + 6;
    } else if (_icon) {
        paintGlyph(painter, QRectF(x, box.top(), 14, box.height()), *_icon, 14, white);
        x += 14 + 4;
    }
    drawLabel(painter, QRectF(x, box.top(), right - x + 1, box.height()), controlFont(12, 600), white, _label);
}

// ---- copy

TessarynCopyButton::TessarynCopyButton(ProviderContainer& container, QString text, const QString& tooltip, int size,
                                       QWidget* parent)
    : TessarynPressable(container, {}, parent), _text(std::move(text)), _size(size) {
    setOnPressed([this] { copy(); });
    setTracksPress(false);
    setHoverAlwaysCounts(true);
    setFixedSize(size, size);
    _timer.setSingleShot(true);
    _timer.setInterval(tickMs);
    // The timer is a member: destroying the button stops it.
    connect(&_timer, &QTimer::timeout, this, [this] {
        // Only this timeout takes the tick away; moving the pointer off the button does not
        // shorten it.
        _copied = false;
        update();
    });
    new TessarynTooltip(this, container, tooltip, std::nullopt, TooltipPlacement::bottom);
}

// Copies the text given at construction. A second press during the tick starts the 900 ms anew:
// pressed at 0 and at 600, the tick goes at 1500.
void TessarynCopyButton::copy() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(_text);
    _copied = true;
    _timer.start();  // restarts a pending one
    update();
}

void TessarynCopyButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(argbColor(TessarynDesignTokens::inputHoverBorderOf(palette())));
        painter.drawRoundedRect(box, 8, 8);
    }
    // While the tick shows, hovering changes only the square behind it, not the colour of the
    // glyph.
    if (_copied)
        paintGlyph(painter, box, glyphs::tick, 14, argbColor(palette().green));
    else
        paintGlyph(painter, box, glyphs::copy, 14,
                   argbColor(isHovered() ? palette().textPrimary : palette().textMuted));
}

// ---- toolbar icon

TessarynToolbarIconButton::TessarynToolbarIconButton(ProviderContainer& container, char32_t icon,
                                                     const QString& tooltip, std::function<void()> onPressed,
                                                     QWidget* parent)
    : TessarynPressable(container, std::move(onPressed), parent),
      _icon(icon),
      _background(this, backgroundOf()),
      _glyph(this, glyphColor().rgba()) {
    setTracksPress(false);
    setFixedSize(32, 32);
    new TessarynTooltip(this, container, tooltip, std::nullopt, TooltipPlacement::top);
}

// Selection enters both fade targets, so stateChanged is called by hand to compute them again.
void TessarynToolbarIconButton::setSelected(bool selected) {
    _selected = selected;
    stateChanged();
}

void TessarynToolbarIconButton::setIconColor(std::optional<uint32_t> color) {
    _iconColor = color;
    stateChanged();
}

// Also runs in the constructor's initializer list to seed the fade, so it may read only members
// declared ahead of _background.
BoxDecoration TessarynToolbarIconButton::backgroundOf() const {
    if (_selected) {
        BoxDecoration solid;
        solid.color = palette().accent;
        solid.borderColor = palette().accent;
        solid.borderRadius = 6;
        return solid;
    }
    BoxDecoration decoration =
        TessarynLightFx::emissiveOf(palette(), hot() ? std::optional<GlowLevel>(GlowLevel::hover) : std::nullopt, 6);
    decoration.shadows.clear();  // a bloom would be cut by the square anyway
    return decoration;
}

// A duration of zero is kept, so a change meant to be instant stays instant.
void TessarynToolbarIconButton::stateChanged() {
    // The toolbar button has no pressed state: its changes always take 140 ms.
    const int ms = fadeMs() == 0 ? 0 : 140;
    _background.setTarget(backgroundOf(), ms);
    _glyph.setTarget(glyphColor().rgba(), ms);
}

// The builder is kept and called at each repaint, so whatever it captures has to live as long as
// the button or until another builder is set.
void TessarynToolbarIconButton::setGlyphBuilder(GlyphBuilder builder) {
    _glyphBuilder = std::move(builder);
    update();
}

// The order of the tests decides: selected is white even with an icon colour set, then come hover
// and plain active. An inactive button ignores the icon colour and takes textMuted at 0.4, which
// is what dims it, as paintEvent sets no opacity here.
QColor TessarynToolbarIconButton::glyphColor() const {
    const bool isHot = hot() && !_selected;
    if (_selected) return argbColor(kWhite);
    if (isHot) return argbColor(_iconColor.value_or(palette().textPrimary));
    if (isActive()) return argbColor(_iconColor.value_or(palette().textSecondary));
    return argbColor(withOpacity(palette().textMuted, 0.4));
}

void TessarynToolbarIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Inset by half a pixel, the 32 px square runs from 0.5 to 31.5, so a one-pixel line centred
    // on its edge covers whole pixels.
    paintBoxDecoration(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), _background.shown());
    const QColor color = shownGlyphColor();
    // The builder gets the colour as faded so far, not the target. If it returns false the icon is
    // drawn with the same painter, so it must leave no drawing or changed painter state behind.
    if (_glyphBuilder && _glyphBuilder(painter, box, color)) return;
    paintGlyph(painter, box, _icon, 18, color);
}

}  // namespace vd
