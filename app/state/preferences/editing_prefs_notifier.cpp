/*
 * Publishes the stored editing settings as its first state, or the defaults when reading them
 * throws.
 */
#include "state/preferences/editing_prefs_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/logging/log.h"
#include "framework/prefs/preference_store.h"

#include <exception>
#include <string>

namespace vd {

EditingPrefs EditingPrefsNotifier::build(Ref& ref) {
    try {
        // read() fills a value of its own, so an exception halfway gives all defaults, never a
        // mix.
        return EditingPrefs::read(*ref.read(preferenceStoreProvider));
    } catch (const std::exception& error) {
        logDebug("EditingPrefs", std::string("editing preferences unavailable - ") + error.what());
    }
    return EditingPrefs{};
}

const NotifierProvider<EditingPrefsNotifier> editingPrefsProvider;

}  // namespace vd
