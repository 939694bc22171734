/*
 * Checks how a region preview, community roles and the system language together decide the content
 * locale, and how analytics and the backend read the presentation state. Each test builds a
 * container with an empty in-memory store and a chosen system locale. The preview is requested
 * through its notifier, the roles decide whether it counts, and the language decides when it does
 * not. The last test changes the holders after wiring and expects the analytics context to follow.
 */
#include "state/preferences/region_preview.h"

#include "core/config/preference_store_provider.h"
#include "core/l10n/app_language_notifier.h"
#include "core/l10n/language_providers.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "services/backend/backend_config.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/preferences/presentation_wiring.h"
#include "state/preferences/ui_mode_notifier.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>

namespace vd {
namespace {

// The answer is asked again on each build of the provider, and an exception it throws becomes the
// provider's error, which lets a test make a later reload fail.
Override rolesAre(std::function<CommunityRoles()> answer) {
    return communityRolesProvider.overrideWith([answer](Ref&) -> Task<CommunityRoles> { co_return answer(); });
}

std::unique_ptr<ProviderContainer> containerWith(std::vector<Override> overrides, std::string systemLocale = "en_US") {
    overrides.push_back(systemLocaleProvider.overrideWithValue(std::move(systemLocale)));
    overrides.push_back(preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()));
    return std::make_unique<ProviderContainer>(std::move(overrides));
}

TEST(RegionPreviewTest, ContentLocaleFollowsThePreviewOnlyForCommunityRoles) {
    struct Case {
        const char* name;
        CommunityRoles roles;
        RegionPreview preview;
        std::string systemLocale;
        std::string locale;
    };
    // Publisher and admin may preview; moderator alone may not, so that case asks for vietnam on
    // en_US and still gets en.
    const std::vector<Case> cases = {
        {"publisher previews Vietnam", {.publisher = true}, RegionPreview::vietnam, "en_US", "vi"},
        {"admin previews international", {.admin = true}, RegionPreview::international, "vi_VN", "en"},
        {"moderator may not preview", {.moderator = true}, RegionPreview::vietnam, "en_US", "en"},
        {"preview off follows the language", {.admin = true}, RegionPreview::off, "vi_VN", "vi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommunityRoles roles = c.roles;
        auto providers = containerWith({rolesAre([roles] { return roles; })}, c.systemLocale);
        // Roles load asynchronously, and until they have loaded the preview does not count.
        QCoro::waitFor(providers->future(communityRolesProvider));
        providers->notifier(regionPreviewProvider).set(c.preview);
        EXPECT_EQ(providers->read(contentLocaleProvider), c.locale);
        EXPECT_EQ(toString(providers->read(effectiveRegionPreviewProvider)),
                  toString(providers->read(canPreviewRegionProvider) ? c.preview : RegionPreview::off));
    }
}

TEST(RegionPreviewTest, RolesCountAsLastLoaded) {
    // Still loading for the first time: no role yet, so the language decides.
    auto loading = containerWith({communityRolesProvider.overrideWithValue(AsyncValue<CommunityRoles>::loading())});
    loading->notifier(regionPreviewProvider).set(RegionPreview::vietnam);
    EXPECT_FALSE(loading->read(canPreviewRegionProvider));
    EXPECT_EQ(loading->read(contentLocaleProvider), "en");

    // A failed reload keeps the roles loaded before.
    auto calls = std::make_shared<int>(0);
    // The first load raises the counter to 1 and returns a publisher; the reload raises it to 2
    // and throws.
    auto providers = containerWith({rolesAre([calls] {
        if (++*calls > 1) throw std::runtime_error("offline");
        return CommunityRoles{.publisher = true};
    })});
    providers->notifier(regionPreviewProvider).set(RegionPreview::vietnam);
    EXPECT_EQ(providers->read(contentLocaleProvider), "vi");
    providers->invalidate(communityRolesProvider);
    EXPECT_TRUE(providers->read(communityRolesProvider).hasError());
    EXPECT_EQ(providers->read(contentLocaleProvider), "vi");
}

TEST(PresentationWiringTest, AnalyticsAndTheBackendReadThePresentationHolders) {
    auto providers = containerWith({analyticsAppContextFromPreferences(), rolesAre([] { return CommunityRoles{}; }),
                                    analyticsServiceProvider.overrideWithValue(nullptr)},
                                   "vi_VN");
    // The context is fetched once, before the changes below; its members are called again
    // afterwards and must give the new values, so they have to read the holders at call time.
    const AnalyticsAppContext context = providers->read(analyticsAppContextProvider);
    EXPECT_TRUE(context.shareUsageData());
    EXPECT_TRUE(context.consentResolved());
    EXPECT_EQ(context.themeName(), "classicDark");
    EXPECT_EQ(context.uiModeName(), "design");

    QCoro::waitFor(providers->notifier(appPreferencesProvider).setShareUsageData(false));
    providers->notifier(appThemeProvider).setTheme(AppThemeId::sepia);
    QCoro::waitFor(providers->notifier(uiModeProvider).set(UiMode::photo, "test"));
    EXPECT_FALSE(context.shareUsageData());
    EXPECT_EQ(context.themeName(), "sepia");
    EXPECT_EQ(context.uiModeName(), "photo");

    installContentLocaleHook(*providers);
    EXPECT_EQ(BackendConfig::contentLocaleHook(), "vi");
    // The hook is a static that outlives the container, so after disposal it has to answer with no
    // locale instead of reading a disposed container.
    providers->dispose();
    EXPECT_EQ(BackendConfig::contentLocaleHook(), std::nullopt);
    // Left in place, the hook would carry over into later tests in the same process.
    BackendConfig::contentLocaleHook = nullptr;
}

}  // namespace
}  // namespace vd
