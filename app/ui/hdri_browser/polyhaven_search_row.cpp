/*
 * Keeps the search field and resolution chips in step with hdriBrowserFilterProvider. Typing and
 * chip taps go to its notifier; the tap callback marks no chip itself, and the mark follows from
 * the watch on the selected resolution. A second watch recolours the field when the palette
 * changes. The callbacks hold the container by reference, so it must outlive the row.
 */
#include "ui/hdri_browser/polyhaven_search_row.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/environments/environment_providers.h"
#include "ui/hdri_browser/browser_chip.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/control_font.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace vd {
namespace {

// The pixmap has 32 device pixels a side at ratio 2, so painting happens in a 16 by 16 logical
// square. The colour is baked into the pixels, so a new tint needs a new icon.
QIcon magnifierIcon(uint32_t colour) {
    QPixmap picture(32, 32);
    picture.setDevicePixelRatio(2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintGlyph(painter, QRectF(0, 0, 16, 16), glyphs::magnifier, 14, argbColor(colour));
    return QIcon(picture);
}

// HexArgb writes #AARRGGBB, which keeps the alpha that a plain #RRGGBB would drop. Focus changes
// only the border's colour, so the field does not shift.
QString fieldStyle(const TessarynPalette& colours) {
    return QString(
               "QLineEdit { background: %1; border: 1px solid %2; border-radius: 8px; padding: 0 6px; }"
               "QLineEdit:focus { border-color: %3; }")
        .arg(argbColor(TessarynDesignTokens::inputBackgroundOf(colours)).name(QColor::HexArgb),
             argbColor(colours.border).name(QColor::HexArgb),
             argbColor(colours.accent).name(QColor::HexArgb));
}

}  // namespace

PolyHavenSearchRow::PolyHavenSearchRow(ProviderContainer& container, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    _field = new QLineEdit(this);
    _field->setFixedHeight(32);
    _field->setFont(controlFont(12));
    _field->setPlaceholderText(localized("Search environments"));
    // Starts without a picture; the palette watch below draws one in the right tint and sets it
    // through this action.
    QAction* icon = _field->addAction(QIcon(), QLineEdit::LeadingPosition);
    row->addWidget(_field, 1);
    QObject::connect(_field, &QLineEdit::textChanged, this, [&container](const QString& text) {
        container.notifier(hdriBrowserFilterProvider).setQuery(text.toStdString());
    });

    for (PolyHavenResolution resolution :
         {PolyHavenResolution::r1k, PolyHavenResolution::r2k, PolyHavenResolution::r4k}) {
        const QString key = QString::fromStdString(resolutionKey(resolution));
        auto* button = new BrowserChip(
            container, key, 32,
            [&container, resolution] { container.notifier(hdriBrowserFilterProvider).setResolution(resolution); },
            this);
        button->setFixedWidth(34);
        new TessarynTooltip(button, container, localized("Download at %@", {key}), std::nullopt,
                            TooltipPlacement::bottom);
        _buttons[resolution] = button;
        row->addWidget(button);
    }

    watchProvider(*this, container, select(hdriBrowserFilterProvider, &HdriBrowserFilter::resolution),
                  [this](PolyHavenResolution selected) {
                      // With r2k selected, one pass clears r1k and r4k and marks r2k, so two chips
                      // are never left marked together.
                      for (auto& [resolution, button] : _buttons) button->setSelected(resolution == selected);
                  });
    watchProvider(*this, container, tessarynPaletteProvider, [this, icon](const TessarynPalette& colours) {
        _field->setStyleSheet(fieldStyle(colours));
        // Text and hint from the palette: a style sheet's text colour gives the hint half of it.
        QPalette inks = _field->palette();
        inks.setColor(QPalette::Text, argbColor(colours.textPrimary));
        inks.setColor(QPalette::PlaceholderText, argbColor(colours.textMuted));
        _field->setPalette(inks);
        icon->setIcon(magnifierIcon(colours.textMuted));
    });
}

}  // namespace vd
