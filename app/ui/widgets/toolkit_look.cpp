/*
 * Installs the themed tooltips, then rebuilds the application palette from the theme on each
 * palette change, for as long as root lives.
 */
#include "ui/widgets/toolkit_look.h"

#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_theme.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/toolkit_tooltips.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace vd {

void installToolkitLook(QWidget& root, ProviderContainer& container) {
    ToolkitTooltips::install(container);
    watchProvider(root, container, tessarynPaletteProvider, [](const TessarynPalette& palette) {
        const QPalette colours = TessarynTheme::build(palette).toQPalette();
        QApplication::setPalette(colours);
        // QToolTip keeps a palette of its own, so setting the application's does not reach it.
        QToolTip::setPalette(colours);
    });
}

}  // namespace vd
