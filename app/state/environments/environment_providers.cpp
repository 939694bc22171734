#include "state/environments/environment_providers.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/preference_store.h"
#include "services/polyhaven/client/polyhaven_config.h"
#include "services/storage/adapters/hdri_library_file_store.h"
#include "services/storage/adapters/polyhaven_listing_file_store.h"
#include "state/services/analytics_providers.h"

namespace vd {

const Provider<std::shared_ptr<PolyHavenClient>> polyHavenClientProvider([](Ref& ref) {
    const std::shared_ptr<PreferenceStore> preferences = ref.read(preferenceStoreProvider);
    const std::optional<std::string> setting =
        preferences ? preferences->getString(PolyHavenConfig::apiUrlPreference) : std::nullopt;
    // Without the setting the client follows PolyHavenConfig, the library's public endpoint.
    auto client = std::make_shared<PolyHavenClient>(
        ref.read(appVersionProvider), setting ? std::optional(polyHavenApiBaseUrlFrom(setting)) : std::nullopt);
    ref.onDispose([client] { client->dispose(); });
    return client;
});

const Provider<std::shared_ptr<HdriSource>> hdriInstallSourceProvider([](Ref& ref) -> std::shared_ptr<HdriSource> {
    return ref.watch(polyHavenClientProvider);
});

const Provider<std::shared_ptr<PolyHavenCatalog>> polyHavenCatalogProvider([](Ref&) {
    return std::make_shared<PolyHavenCatalog>(
        [](const std::string& relativePath) { return std::make_shared<PolyHavenListingFileStore>(relativePath); });
});

const FutureProvider<std::vector<PolyHavenAsset>> polyHavenHdrisProvider(
    [](Ref& ref) -> Task<std::vector<PolyHavenAsset>> {
        // Held here: the element may be gone after the first await.
        std::shared_ptr<PolyHavenCatalog> catalog = ref.watch(polyHavenCatalogProvider);
        std::shared_ptr<PolyHavenClient> client = ref.watch(polyHavenClientProvider);
        co_return co_await catalog->hdris(*client);
    });

const Provider<std::shared_ptr<HdriLibrary>> hdriLibraryProvider([](Ref&) {
    return std::make_shared<HdriLibrary>(std::make_shared<HdriLibraryFileStore>());
});

const Provider<std::shared_ptr<EnvMapCache>> envMapCacheProvider([](Ref& ref) {
    std::shared_ptr<HdriLibrary> library = ref.watch(hdriLibraryProvider);
    // The cache refers to the library: it keeps it alive as long as it lives.
    return std::shared_ptr<EnvMapCache>(new EnvMapCache(*library), [library](EnvMapCache* cache) { delete cache; });
});

const NotifierProvider<HdriBrowserFilterNotifier<PolyHavenResolution>> hdriBrowserFilterProvider([] {
    return std::make_unique<HdriBrowserFilterNotifier<PolyHavenResolution>>(PolyHavenResolution::r2k);
});

}  // namespace vd
