/*
 * Paints a line of text or a single glyph in a colour that a function picks from the active
 * palette. Both widgets keep the latest palette from their watch and ask for the colour on each
 * paint, so a theme change needs only a repaint. The colour function must not be empty, since
 * painting calls it unchecked.
 */
#include "ui/color_picker/palette_text.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vd {

// The text is localized once, here; text() and the measured width both use the result.
PaletteText::PaletteText(ProviderContainer& container, const QString& text, double size, int weight,
                         double letterSpacing, std::function<uint32_t(const TessarynPalette&)> colorOf, QWidget* parent)
    : QWidget(parent),
      _text(localized(text)),
      _size(size),
      _weight(weight),
      _letterSpacing(letterSpacing),
      _colorOf(std::move(colorOf)) {
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Measuring and painting both go through this font, so the size hint fits what is drawn. It hides
// QWidget::font() within the class.
QFont PaletteText::font() const {
    return controlFont(_size, _weight, _letterSpacing);
}

QSize PaletteText::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounds up and adds a spare pixel so the last letter is not cut: an advance of 41.2 gives 43.
    return {int(std::ceil(metrics.horizontalAdvance(_text))) + 1, int(std::ceil(metrics.height()))};
}

void PaletteText::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget does nothing, so dragging off cancels the tap.
    if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap();
}

void PaletteText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(QColor::fromRgba(_colorOf(_palette)));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, _text);
}

PaletteGlyph::PaletteGlyph(ProviderContainer& container, char32_t codePoint, double size,
                           std::function<uint32_t(const TessarynPalette&)> colorOf, QWidget* parent)
    : QWidget(parent), _codePoint(codePoint), _size(size), _colorOf(std::move(colorOf)) {
    // A size of 13.5 gives a box of 14. Callers may enlarge the box afterwards, as the preset
    // palette does for its add button; that widens the tap area and leaves the glyph size as it
    // is.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void PaletteGlyph::setCodePoint(char32_t codePoint) {
    _codePoint = codePoint;
    // The box depends on the size alone, so a new glyph needs no new layout.
    update();
}

void PaletteGlyph::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap();
}

void PaletteGlyph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGlyph(painter, rect(), _codePoint, _size, QColor::fromRgba(_colorOf(_palette)));
}

}  // namespace vd
