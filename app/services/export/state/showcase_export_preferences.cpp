#include "services/export/state/showcase_export_preferences.h"

#include "core/config/preference_store_provider.h"

#include <exception>

namespace vd {

const NotifierProvider<ShowcaseExportResolutionNotifier> showcaseExportResolutionProvider;
const NotifierProvider<ShowcaseExportAntialiasingNotifier> showcaseExportAntialiasingProvider;

namespace {

template <typename Read>
auto readQuietly(Read read, decltype(read()) fallback) {
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

template <typename Write>
void writeQuietly(Write write) {
    try {
        write();
    } catch (const std::exception&) {
        // A lost preference write only means the default next time.
    }
}

}  // namespace

ShowcaseExportResolution ShowcaseExportResolutionNotifier::build(Ref& ref) {
    const std::shared_ptr<PreferenceStore> store = ref.read(preferenceStoreProvider);
    return readQuietly(
        [&] {
            const std::optional<std::string> stored =
                store ? store->getString(kShowcaseExportResolutionKey) : std::nullopt;
            return stored ? showcaseExportResolutionFromWire(*stored) : ShowcaseExportResolution::p1080;
        },
        ShowcaseExportResolution::p1080);
}

void ShowcaseExportResolutionNotifier::set(ShowcaseExportResolution resolution) {
    setState(resolution);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    if (store)
        writeQuietly([&] { store->setString(kShowcaseExportResolutionKey, std::string(wireNameOf(resolution))); });
}

bool ShowcaseExportAntialiasingNotifier::build(Ref& ref) {
    const std::shared_ptr<PreferenceStore> store = ref.read(preferenceStoreProvider);
    return readQuietly([&] { return store ? store->getBool(kShowcaseExportEnhancedAaKey).value_or(false) : false; },
                       false);
}

void ShowcaseExportAntialiasingNotifier::set(bool enhanced) {
    setState(enhanced);
    const std::shared_ptr<PreferenceStore> store = ref().read(preferenceStoreProvider);
    if (store) writeQuietly([&] { store->setBool(kShowcaseExportEnhancedAaKey, enhanced); });
}

}  // namespace vd
