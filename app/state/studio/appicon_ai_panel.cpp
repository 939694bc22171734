/*
 * Closes the AI panel and answers which kind of tab it shows, using providers reached through the
 * container passed in.
 */
#include "state/studio/appicon_ai_panel.h"

namespace vd {

const NotifierProvider<AppIconAiPanelOpenNotifier> appIconAiPanelOpenProvider;
const NotifierProvider<AppIconAiShownTabNotifier> appIconAiShownTabProvider;

const Provider<FloatingPanelCloser> floatingPanelCloserProvider([](Ref&) {
    return FloatingPanelCloser([](const std::string&) {});
});

void AppIconAiPanel::close(ProviderContainer& container) {
    const FloatingPanelCloser closer = container.read(floatingPanelCloserProvider);
    // Calling an empty std::function would throw, so an override may supply one; the open flag is
    // cleared either way.
    if (closer) closer(kAppIconAiPanelId);
    container.notifier(appIconAiPanelOpenProvider).set(false);
}

bool appIconLooksTabShown(ProviderContainer& container) {
    // An empty optional differs from any tab, so no tab yet counts as true, as does history.
    return container.read(appIconAiShownTabProvider) != AppIconAiTab::create;
}

}  // namespace vd
