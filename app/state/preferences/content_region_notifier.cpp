/*
 * Supplies the content region from the preference store until start-up seeds one, after which the
 * seeded region stands.
 */
#include "state/preferences/content_region_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"

#include <exception>
#include <string>

namespace vd {

ContentRegion ContentRegionNotifier::build(Ref& ref) {
    // A rebuild after seed() keeps the published region instead of going back to the store.
    if (_seeded) return state();
    try {
        if (const auto stored = ref.read(preferenceStoreProvider)->getString(std::string(preferenceKey)))
            return contentRegionFromName(*stored);
    } catch (const std::exception& error) {
        logDebug("ContentRegion", std::string("content region: preference unavailable - ") + error.what());
    }
    return ContentRegion::automatic;
}

// The flag is set before publishing, so seeded() is already true when the new state goes out.
void ContentRegionNotifier::seed(ContentRegion region) {
    _seeded = true;
    setState(region);
}

const NotifierProvider<ContentRegionNotifier> contentRegionProvider;

}  // namespace vd
