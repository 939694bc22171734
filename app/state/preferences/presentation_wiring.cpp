/*
 * Connects analytics and the backend configuration to the presentation state through callbacks
 * that read the providers when called, so a later change of theme, mode or consent shows up
 * without rewiring.
 */
#include "state/preferences/presentation_wiring.h"

#include <nlohmann/json.hpp>  // analytics_service.h holds JSON by value

#include "core/theme/app_theme_notifier.h"
#include "framework/providers/provider_container.h"
#include "services/backend/backend_config.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/preferences/region_preview.h"
#include "state/preferences/ui_mode_notifier.h"
#include "state/services/analytics_providers.h"

#include <string>

namespace vd {

Override analyticsAppContextFromPreferences() {
    return analyticsAppContextProvider.overrideWith([](Ref& ref) {
        // The callbacks keep this pointer rather than ref, so the container must outlive the
        // context they belong to.
        ProviderContainer* container = &ref.container();
        AnalyticsAppContext context;
        context.shareUsageData = [container] { return container->read(appPreferencesProvider).shareUsageData; };
        context.consentResolved = [container] { return container->read(appPreferencesProvider).consentResolved; };
        context.themeName = [container] { return std::string(appThemeIdName(container->read(appThemeProvider))); };
        context.uiModeName = [container] { return std::string(uiModeName(container->read(uiModeProvider))); };
        return context;
    });
}

void installContentLocaleHook(ProviderContainer& container) {
    ProviderContainer* target = &container;
    // The hook belongs to BackendConfig, not to the container, and can still be called after
    // disposal; it then answers none instead of reading a provider. Installing again replaces the
    // earlier hook.
    BackendConfig::contentLocaleHook = [target]() -> std::optional<std::string> {
        if (target->isDisposed()) return std::nullopt;
        return target->read(contentLocaleProvider);
    };
}

}  // namespace vd
