/*
 * Supplies the settings-backed store under its interface type, so users of the provider don't
 * depend on the concrete class.
 */
#include "core/config/preference_store_provider.h"

#include "framework/prefs/settings_preference_store.h"

namespace vd {

const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider([](Ref&) {
    return std::shared_ptr<PreferenceStore>(std::make_shared<SettingsPreferenceStore>());
});

}  // namespace vd
