/*
 * Opens a random document, starts the studio on its session with the generated design, then fits
 * the viewport. The neighbours are reached through functions in a provider, of which only the
 * document opener is required.
 */
#include "state/studio/appicon_studio_launch.h"

#include <nlohmann/json.hpp>

#include "services/analytics/analytics_service.h"
#include "state/services/analytics_providers.h"
#include "state/studio/appicon_studio_controller.h"

#include <memory>

#include <stdexcept>

namespace vd {

const Provider<AppIconStudioLaunchServices> appIconStudioLaunchServicesProvider([](Ref& ref) {
    AppIconStudioLaunchServices services;
    // The container must outlive the services, which keep this pointer. Analytics is looked up at
    // each call, not when the services are built.
    ProviderContainer* container = &ref.container();
    services.recordFeatureUse = [container](const std::string& feature) {
        if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(*container))
            (void)analytics->trackFeatureUsed(feature);
    };
    return services;
});

std::string openRandomAppIconStudioIn(ProviderContainer& container, std::optional<int64_t> seed) {
    const AppIconStudioLaunchServices services = container.read(appIconStudioLaunchServicesProvider);
    // Checked before the feature use is recorded, so a launch without an opener counts nothing.
    if (!services.openRandomDocument) throw std::logic_error("No document opener for the AppIcon studio");
    if (services.recordFeatureUse) services.recordFeatureUse("appicon_studio");
    const auto [sessionId, design] = services.openRandomDocument(seed);
    container.notifier(appIconStudioProvider).start(design.border, design.maskKind, sessionId);
    if (services.fitViewport) services.fitViewport();
    return sessionId;
}

}  // namespace vd
