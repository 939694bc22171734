/*
 * Builds the analytics service out of closures that read the provider container each time they are
 * called, so theme, account and consent are current rather than fixed at construction. The install
 * id comes later from the session store through a shared string. Callers get the service through
 * helpers that turn a failed build into null, and so can go on without it. The community roles
 * provider follows the sign-in state and falls back to no roles when the backend call fails.
 */
#include "state/services/analytics_providers.h"

#include "framework/logging/log.h"
#include "services/analytics/analytics_text.h"
#include "services/backend/backend_config.h"
#include "services/backend/backend_headers.h"
#include "state/services/account_providers.h"

#include <QLocale>

#include <nlohmann/json.hpp>

namespace vd {

std::string AnalyticsSettings::projectKey;
std::string AnalyticsSettings::host;

namespace {

// Read once per process.
const std::vector<std::pair<std::string, std::string>>& buildInfo() {
    static const auto info = [] {
        // A lookup that throws is remembered as an empty list and not tried again, so the
        // properties then lack build and os_version.
        try {
            return clientBuildInfoParams();
        } catch (...) {
            return std::vector<std::pair<std::string, std::string>>{};
        }
    }();
    return info;
}

}  // namespace

Json analyticsBaseProperties(const std::string& appVersion, const AnalyticsAppContext& context,
                             const std::string& installId, const std::optional<std::string>& signedInEmail) {
    Json properties = Json::object();
    properties["app_version"] = appVersion;
    properties["platform"] = SessionStore::platformName;
    properties["locale"] = QLocale::system().bcp47Name().toStdString();
    // Calling an empty std::function throws, so a context without this callback gives an empty
    // string instead.
    properties["theme"] = context.themeName ? context.themeName() : std::string();
    properties["ui_mode"] = context.uiModeName ? context.uiModeName() : std::string();
    properties["distribution"] = BackendConfig::channel;
    properties["edition"] = BackendConfig::edition;
    // Left out while the id is still being read, rather than sent empty.
    if (!installId.empty()) properties["install_id"] = installId;
    for (const auto& [key, value] : buildInfo()) {
        if (key == "build") properties["build"] = value;
        if (key == "osVersion") properties["os_version"] = value;
    }
    // When no reference can be made from the e-mail, user_ref is still sent, as an empty string.
    if (signedInEmail && !signedInEmail->empty())
        properties["$set"] = Json{{"user_ref", analyticsUserRef(*signedInEmail).value_or("")}};
    return properties;
}

const Provider<AnalyticsAppContext> analyticsAppContextProvider([](Ref&) { return AnalyticsAppContext{}; });

const Provider<std::string> appVersionProvider([](Ref&) { return std::string("unknown"); });

const Provider<std::shared_ptr<AnalyticsService>> analyticsServiceProvider([](Ref& ref) {
    auto store = ref.watch(sessionStoreProvider);
    ProviderContainer* container = &ref.container();
    auto installId = std::make_shared<std::string>();
    auto alive = std::make_shared<bool>(true);
    // The task is discarded, so nobody waits for the id. The shared pointers are passed as
    // parameters because the coroutine frame keeps those, whereas captures would die with the
    // temporary lambda.
    static_cast<void>([](std::shared_ptr<SessionStore> s, std::shared_ptr<std::string> target,
                         std::shared_ptr<bool> live) -> Task<void> {
        const std::string id = co_await s->installId();
        // An id that arrives after disposal is dropped.
        if (*live) *target = id;
    }(store, installId, alive));

    AnalyticsService::Inputs inputs;
    inputs.projectKey = AnalyticsSettings::projectKey;
    inputs.host = AnalyticsSettings::host;
    inputs.baseProperties = [container, installId] {
        const AnalyticsAppContext context = container->read(analyticsAppContextProvider);
        // Stays empty while the account is loading or signed out, which leaves $set out of the
        // properties.
        std::optional<std::string> email;
        if (const AuthState* auth = container->read(authProvider).valueOrNull();
            auth && auth->status == AuthStatus::signedIn)
            email = auth->email;
        return analyticsBaseProperties(container->read(appVersionProvider), context, *installId, email);
    };
    // Whoever overrides the context has to fill both consent callbacks, since they are called
    // without a test.
    inputs.sharingEnabled = [container] { return container->read(analyticsAppContextProvider).shareUsageData(); };
    inputs.isConsentResolved = [container] { return container->read(analyticsAppContextProvider).consentResolved(); };
    inputs.anonymousId = [store] { return store->analyticsDistinctId(); };
    auto service = std::make_shared<AnalyticsService>(std::move(inputs));
    // The flag falls first, so a late install id is ignored once the service is being disposed.
    ref.onDispose([service, alive] {
        *alive = false;
        service->dispose();
    });
    service->startAutoFlush();
    return service;
});

std::shared_ptr<AnalyticsService> analyticsOrNullFrom(ProviderContainer& container) {
    try {
        return container.read(analyticsServiceProvider);
    } catch (const std::exception& error) {
        logDebug("Analytics", std::string("analytics unavailable: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<AnalyticsService> analyticsOrNull(Ref& ref) {
    return analyticsOrNullFrom(ref.container());
}

void applyUsageSharingChange(ProviderContainer& container, bool shared) {
    auto service = analyticsOrNullFrom(container);
    if (!service) return;
    if (!shared) {
        service->clearQueue();
        return;
    }
    // Turning sharing on with nobody signed in identifies no one. A missing e-mail or user id goes
    // in as an empty string, and identify is called only if a person id comes out.
    const AuthState* auth = container.read(authProvider).valueOrNull();
    if (!auth || auth->status != AuthStatus::signedIn) return;
    const auto person = analyticsPersonId(auth->email.value_or(""), auth->userId.value_or(""));
    if (person) static_cast<void>(service->identify(*person));
}

const FutureProvider<CommunityRoles> communityRolesProvider([](Ref& ref) -> Task<CommunityRoles> {
    // The reference and the state pointer are used only before the first suspension; after it the
    // provider may hold another value.
    const AsyncValue<AuthState>& auth = ref.watch(authProvider);
    const AuthState* state = auth.valueOrNull();
    if (!state || state->status != AuthStatus::signedIn) co_return CommunityRoles{};
    ProviderContainer* container = &ref.container();
    CommunityService community(ref.read(parseClientProvider),
                               [container] { return container->read(sessionTokenProvider); });
    try {
        // The co_await has to stay inside the try: returning the task unawaited would let a failed
        // call miss the handler.
        co_return co_await community.getMyRoles();
    } catch (const std::exception& error) {
        logDebug("community", std::string("role check failed: ") + error.what());
    }
    co_return CommunityRoles{};
});

}  // namespace vd
