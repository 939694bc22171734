// Whether the title bar offers an update: the automatic-check preference, the running build
// and the feed's newest release, all through the update-check environment.
#pragma once

#include "framework/providers/providers.h"
#include "services/updates/latest_release.h"
#include "services/updates/update_check_env.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

class UpdateAutoCheckNotifier : public Notifier<bool> {
  public:
    static constexpr const char* preferenceKey = "tessaryn_settings_update_auto_check";
    // True unless the preference is stored as false; a failing store leaves it true.
    bool build(Ref& ref) override;
};

// Carries nothing in this build: no web update is ever offered.
struct WebUpdateOffer {
    bool operator==(const WebUpdateOffer&) const = default;
};

struct AppUpdateOffer {
    std::string version;
    bool operator==(const AppUpdateOffer&) const = default;
};

extern const NotifierProvider<UpdateAutoCheckNotifier> updateAutoCheckProvider;
extern const Provider<UpdateCheckEnv> updateCheckEnvProvider;
// The feed's newest release when it is newer than the running build and checks are on.
extern const FutureProvider<std::optional<LatestRelease>> updateAvailableProvider;
// The stored "tessaryn_update_dismissed_build"; none when missing or unreadable.
extern const Provider<std::optional<int64_t>> updateCardDismissalProvider;
extern const Provider<std::optional<WebUpdateOffer>> webUpdateProvider;
extern const Provider<std::optional<AppUpdateOffer>> appUpdateProvider;

// Hands over to the user's update check; returns at once.
void applyAppUpdate(Ref& ref);

}  // namespace vd
