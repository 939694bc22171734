/*
 * Describes the panel's title and sizes and supplies the builder that creates its content, joining
 * a finished install to the caller's callback.
 */
#include "ui/hdri_browser/hdri_browser_panel.h"

#include "core/l10n/localized.h"
#include "ui/widgets/tessaryn_floating_panel.h"

namespace vd {

FloatingPanelShell* HdriBrowserPanel::show(QWidget* context, ProviderContainer& container,
                                           std::function<void(const InstalledHdri&)> onInstalled) {
    FloatingPanelSpec spec;
    spec.id = kId;
    spec.title = localized("Environments");
    spec.width = 460;
    spec.height = 620;
    spec.minWidth = 460;
    spec.minHeight = 380;
    return TessarynFloatingPanel::show(
        context, container, spec, [&container, onInstalled = std::move(onInstalled)](std::function<void()> close) {
            // Both functions are copied into the body's callback, which runs long after the
            // builder has returned. The caller hears of the HDRI first, then the panel closes.
            return new HdriBrowserBody(container, [onInstalled, close](const InstalledHdri& installed) {
                onInstalled(installed);
                close();
            });
        });
}

}  // namespace vd
