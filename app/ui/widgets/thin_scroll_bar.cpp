/*
 * Gives a scroll bar a flat style sheet whose handle takes its colour from the palette, either
 * once or again on each palette change.
 */
#include "ui/widgets/thin_scroll_bar.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/canvas/to_qcolor.h"
#include "framework/widgets_binding/widget_binding.h"

#include <QScrollBar>

namespace vd {

// Zero-sized line buttons remove the arrows, and the 24 px minimum keeps the handle large enough
// to grab in very long content. HexArgb writes the colour as #AARRGGBB, so a translucent border
// colour keeps its alpha.
void styleThinScrollBar(QScrollBar& bar, const TessarynPalette& palette) {
    bar.setStyleSheet(QStringLiteral("QScrollBar { background: transparent; border: none; }"
                                     "QScrollBar:horizontal { height: 8px; } QScrollBar:vertical { width: 8px; }"
                                     "QScrollBar::handle { background: %1; border-radius: 4px; min-width: 24px; "
                                     "min-height: 24px; }"
                                     "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                                     "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
                          .arg(toQColor(palette.borderStrong).name(QColor::HexArgb)));
}

// The watch is tied to the bar, which the callback captures by reference.
void followThinScrollBar(QScrollBar& bar, ProviderContainer& container) {
    watchProvider(bar, container, tessarynPaletteProvider,
                  [&bar](const TessarynPalette& palette) { styleThinScrollBar(bar, palette); });
}

}  // namespace vd
