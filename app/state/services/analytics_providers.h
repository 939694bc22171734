// The analytics service and the community roles as providers, and the one seam through which
// the application's preferences and look reach analytics.
#pragma once

#include "framework/providers/providers.h"
#include "services/analytics/analytics_service.h"
#include "state/services/community_service.h"

#include <functional>
#include <memory>
#include <string>

namespace vd {

// What analytics reads of the user's preferences and the interface, filled in by the
// preference and presentation holders; until then nothing is shared.
struct AnalyticsAppContext {
    std::function<bool()> shareUsageData = [] { return false; };
    std::function<bool()> consentResolved = [] { return false; };
    std::function<std::string()> themeName = [] { return std::string("system"); };
    std::function<std::string()> uiModeName = [] { return std::string("design"); };
};

// Build settings; empty by default, which leaves analytics unconfigured.
struct AnalyticsSettings {
    static std::string projectKey;
    static std::string host;
};

extern const Provider<AnalyticsAppContext> analyticsAppContextProvider;
extern const Provider<std::string> appVersionProvider;
extern const Provider<std::shared_ptr<AnalyticsService>> analyticsServiceProvider;
extern const FutureProvider<CommunityRoles> communityRolesProvider;

// The service, or none when it cannot be built.
std::shared_ptr<AnalyticsService> analyticsOrNullFrom(ProviderContainer& container);
std::shared_ptr<AnalyticsService> analyticsOrNull(Ref& ref);

// Called by the preference holder when the user changes the usage-data choice: identifies the
// signed-in account when sharing turns on, drops the queue when it turns off.
void applyUsageSharingChange(ProviderContainer& container, bool shared);

// Every capture's base properties, in the order the analytics host expects them.
Json analyticsBaseProperties(const std::string& appVersion, const AnalyticsAppContext& context,
                             const std::string& installId, const std::optional<std::string>& signedInEmail);

}  // namespace vd
