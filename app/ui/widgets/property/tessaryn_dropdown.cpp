/*
 * Shows the current option in a closed box and offers the others in a menu that is rebuilt at
 * every opening. Picking an entry only calls the owner's callback; the box changes when the owner
 * calls setValue. Measuring and painting both start from shownOption and use the same spacing, so
 * a change to one needs the same change in the other.
 */
#include "ui/widgets/property/tessaryn_dropdown.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/property/property_row.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vd {

TessarynDropdown::TessarynDropdown(ProviderContainer& container, QString value,
                                   std::vector<TessarynDropdownOption> options,
                                   std::function<void(const QString&)> onChanged, std::optional<int> width,
                                   QWidget* parent)
    : QWidget(parent),
      _container(container),
      _value(std::move(value)),
      _options(std::move(options)),
      _onChanged(std::move(onChanged)),
      _width(width) {
    setFixedHeight(32);
    if (width) setFixedWidth(*width);
    setCursor(Qt::PointingHandCursor);
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

// Does not call _onChanged, so the owner can call this from that callback without a loop.
void TessarynDropdown::setValue(QString value) {
    _value = std::move(value);
    update();
}

// The pointer leads into _options, so it must not outlive this widget. It is null when there are
// no options, which callers check.
const TessarynDropdownOption* TessarynDropdown::shownOption() const {
    for (const TessarynDropdownOption& option : _options)
        if (option.value == _value) return &option;
    return _options.empty() ? nullptr : &_options.front();
}

std::vector<TessarynMenuEntry> TessarynDropdown::menuEntries() const {
    std::vector<TessarynMenuEntry> entries;
    for (const TessarynDropdownOption& option : _options) {
        TessarynMenuItem item{option.label};
        item.icon = option.icon;
        item.detail = option.detail;
        // Compares with _value, not with shownOption: if no option matches, the box shows the
        // first one but no entry is checked.
        item.checked = option.value == _value;
        item.enabled = option.enabled;
        // The value and callback are copied into the entry, so selecting it needs neither this
        // widget nor its option list.
        const QString value = option.value;
        const auto onChanged = _onChanged;
        item.onSelected = [onChanged, value] {
            if (onChanged) onChanged(value);
        };
        entries.emplace_back(std::move(item));
    }
    return entries;
}

TessarynMenuController* TessarynDropdown::openMenu() {
    return showTessarynMenuAt(this, _container, menuEntries(), TessarynMenuAnchor::bottomStart);
}

QSize TessarynDropdown::sizeHint() const {
    const TessarynDropdownOption* option = shownOption();
    // Two 10 px margins, a 6 px gap and the 16 px caret. With an icon and a 50.3 px label the sum
    // is 42 + 50.3 + 24 = 116.3, rounded up to 117 so the label is not cut.
    double w = 20 + 6 + 16;
    if (option) {
        w += QFontMetricsF(controlFont(13)).horizontalAdvance(option->label);
        if (option->icon || option->aspectGlyph) w += 16 + 8;
    }
    return {_width.value_or(int(std::ceil(w))), 32};
}

// Acts on release inside the box, so dragging off before letting go cancels the click.
void TessarynDropdown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) openMenu();
}

void TessarynDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxDecoration box = TessarynDesignTokens::inputDecorationOf(_palette);
    box.shadows.clear();
    paintBoxDecoration(painter, QRectF(rect()), box);
    const TessarynDropdownOption* option = shownOption();
    double x = 10;
    const double right = width() - 10 - 16 - 6;
    if (option) {
        // The aspect glyph wins when an option has both marks.
        if (option->aspectGlyph) {
            paintAspectRatioGlyph(painter, QRectF(x, 8, 16, 16), *option->aspectGlyph,
                                  argbColor(_palette.textSecondary));
            x += 24;
        } else if (option->icon) {
            paintGlyph(painter, QRectF(x, 0, 16, height()), *option->icon, 16, argbColor(_palette.textMuted));
            x += 24;
        }
        painter.setFont(controlFont(13));
        painter.setPen(argbColor(_palette.textPrimary));
        // A narrow fixed width can leave less than nothing: at 40 px, right is 8 and x is 10, so
        // room becomes 0.
        const double room = std::max(0.0, right - x);
        painter.drawText(QRectF(x, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetricsF(controlFont(13)).elidedText(option->label, Qt::ElideRight, room));
    }
    paintGlyph(painter, QRectF(width() - 10 - 16, 0, 16, height()), glyphs::caretDown, 16,
               argbColor(_palette.textMuted));
}

}  // namespace vd
