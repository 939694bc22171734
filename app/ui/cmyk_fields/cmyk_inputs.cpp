/*
 * Shows a colour as four ink percentages and turns typed percentages back into a colour.
 * setColor() carries a colour into the fields, and submit() carries the fields out to the owner's
 * callback. The submitted colour is remembered, because the owner may pass it back through
 * setColor() and converting it again could change the typed numbers. Opacity bypasses the
 * transform, which handles only red, green and blue.
 */
#include "ui/cmyk_fields/cmyk_inputs.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "engine/color/cmyk/cmyk_bakes.h"
#include "engine/color/cmyk/cmyk_transform.h"
#include "ui/color_picker/color_inputs.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr const char* kInkLabels[4] = {"C", "M", "Y", "K"};

double channelOf(uint32_t argb, int shift) {
    return ((argb >> shift) & 0xFF) / 255.0;
}

// Rounds to the nearest byte and clamps: 0.5 gives 127.5 and so 128, while 1.02 gives 260, which
// is held at 255.
uint8_t byteOfUnit(double v) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(std::round(v * 255.0)), 0, 255));
}

// The colour's exact opacity with new red, green and blue.
uint32_t withRgb(uint32_t argb, const double* rgb) {
    return (argb & 0xFF000000u) | uint32_t{byteOfUnit(rgb[0])} << 16 | uint32_t{byteOfUnit(rgb[1])} << 8 |
           byteOfUnit(rgb[2]);
}

// Text that is not a whole number counts as 0 and the rest is held to 0..100, so "150" gives 100
// while "12.5" and an empty field give 0.
int percentOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::clamp(value, 0, 100) : 0;
}

}  // namespace

CmykInputs::CmykInputs(ProviderContainer& container, uint32_t color, std::shared_ptr<CmykTransform> transform,
                       std::function<void(uint32_t)> onColor, QWidget* parent)
    : QWidget(parent), _container(container), _color(color), _transform(std::move(transform)),
      _onColor(std::move(onColor)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (int ink = 0; ink < 4; ++ink) {
        _fields[ink] = new ColorInputField(container, kInkLabels[ink], true, std::nullopt, this);
        // The tiny minimum width and the Ignored policy set aside the field's own width hint, so
        // the four equal stretches can divide a narrow row evenly.
        _fields[ink]->setMinimumWidth(1);
        _fields[ink]->edit()->setMinimumWidth(1);
        _fields[ink]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        _fields[ink]->onSubmitted = [this](const QString&) { submit(); };
        row->addWidget(_fields[ink], 1);
    }
    row->addSpacing(4);
    // Reads _printable at the time of the click, so it hands over the result of the latest
    // checkGamut().
    _warning = new GamutWarningButton(container, [this] {
        if (_onColor) _onColor(_printable);
    }, this);
    row->addWidget(_warning, 0, Qt::AlignBottom);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    syncFromColor();
    checkGamut();
}

void CmykInputs::setColor(uint32_t color) {
    // Decided before _color is overwritten, since the comparison with the old colour would
    // otherwise always hold.
    const bool keepTyped = color == _color || _lastSubmittedArgb == color;
    _color = color;
    checkGamut();
    if (keepTyped) return;
    _lastSubmittedArgb.reset();
    syncFromColor();
}

void CmykInputs::syncFromColor() {
    double inks[4];
    _transform->rgbToCmyk(inks, channelOf(_color, 16), channelOf(_color, 8), channelOf(_color, 0));
    for (int ink = 0; ink < 4; ++ink)
        _fields[ink]->setText(QString::number(static_cast<int>(std::round(inks[ink] * 100.0))));
}

// _printable is refreshed for a printable colour too, so it belongs to the current colour and
// keeps its opacity.
void CmykInputs::checkGamut() {
    const GamutCheck check = cmykGamutCheck(*_transform, channelOf(_color, 16), channelOf(_color, 8),
                                            channelOf(_color, 0));
    const double printable[3] = {check.r, check.g, check.b};
    _printable = withRgb(_color, printable);
    _warning->setVisible(check.outOfGamut);
}

void CmykInputs::submit() {
    // All four fields are read whichever one was submitted, because a single ink does not
    // determine a colour.
    double rgb[3];
    _transform->cmykToRgb(rgb, percentOf(_fields[0]->edit()->text()) / 100.0,
                          percentOf(_fields[1]->edit()->text()) / 100.0, percentOf(_fields[2]->edit()->text()) / 100.0,
                          percentOf(_fields[3]->edit()->text()) / 100.0);
    const uint32_t color = withRgb(_color, rgb);
    // Recorded before the callback, which may call setColor() from inside and must find the colour
    // already there.
    _lastSubmittedArgb = color;
    if (_onColor) _onColor(color);
}

GamutWarningButton::GamutWarningButton(ProviderContainer& container, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    new TessarynTooltip(this, container, localized("Out of gamut - click for the closest printable colour"),
                        std::nullopt, TooltipPlacement::bottom);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _yellow = palette.yellow;
        update();
    });
}

void GamutWarningButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintGlyph(painter, rect(), glyphs::warning, 14, QColor::fromRgba(_yellow));
}

void GamutWarningButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

}  // namespace vd
