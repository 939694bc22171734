/*
 * Decides whether an update is offered through a chain of providers. The preference and the
 * environment feed an asynchronous check, and its finished result becomes an offer that carries
 * the version. Nothing is offered while a step has no answer.
 */
#include "state/updates/update_providers.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"

namespace vd {

bool UpdateAutoCheckNotifier::build(Ref& ref) {
    try {
        const auto store = ref.read(preferenceStoreProvider);
        if (!store) return true;
        return store->getBool(preferenceKey).value_or(true);
    } catch (...) {
        return true;
    }
}

const NotifierProvider<UpdateAutoCheckNotifier> updateAutoCheckProvider;

const Provider<UpdateCheckEnv> updateCheckEnvProvider([](Ref&) { return UpdateCheckEnv::live(); });

const FutureProvider<std::optional<LatestRelease>> updateAvailableProvider(
    [](Ref& ref) -> Task<std::optional<LatestRelease>> {
        // Both inputs are watched before the first return, so the dependency on the environment is
        // registered even while checks are off.
        const bool autoCheck = ref.watch(updateAutoCheckProvider);
        const UpdateCheckEnv env = ref.watch(updateCheckEnvProvider);
        if (!autoCheck) co_return std::nullopt;
        const auto installed = env.installedBuild ? env.installedBuild() : std::nullopt;
        if (!installed || !env.latestRelease) co_return std::nullopt;
        const auto release = co_await env.latestRelease();
        // Only a strictly higher build counts: with build 41 installed, a release of build 41
        // gives none and build 42 is passed on.
        if (!release || release->build <= *installed) co_return std::nullopt;
        co_return release;
    });

const Provider<std::optional<int64_t>> updateCardDismissalProvider([](Ref& ref) -> std::optional<int64_t> {
    try {
        const auto store = ref.read(preferenceStoreProvider);
        if (!store) return std::nullopt;
        return store->getInt("tessaryn_update_dismissed_build");
    } catch (...) {
        return std::nullopt;
    }
});

const Provider<std::optional<WebUpdateOffer>> webUpdateProvider([](Ref&) { return std::optional<WebUpdateOffer>(); });

const Provider<std::optional<AppUpdateOffer>> appUpdateProvider([](Ref& ref) -> std::optional<AppUpdateOffer> {
    ref.watch(webUpdateProvider);
    const auto& available = ref.watch(updateAvailableProvider);
    const auto* release = available.valueOrNull();
    // Two levels can be empty: the pointer is null while there is no value, and the optional
    // behind it is none when no newer release was found.
    if (!release || !*release) return std::nullopt;
    return AppUpdateOffer{(*release)->version};
});

void applyAppUpdate(Ref& ref) {
    const UpdateCheckEnv env = ref.read(updateCheckEnvProvider);
    if (env.check) env.check();
}

}  // namespace vd
