/*
 * Carries the stored language choice from the preferences into the first screen.
 * loadStartupLanguage has to finish before the notifier is built, because the notifier takes its
 * initial state from the value recorded here.
 */
#include "core/l10n/startup_language.h"

#include "core/l10n/app_language_notifier.h"
#include "core/l10n/localization_service.h"
#include "framework/prefs/preference_store.h"

#include <string>

namespace vd {
namespace {

AppLanguage gStartupLanguage = AppLanguage::system;

}  // namespace

AppLanguage readStoredAppLanguage(const PreferenceStore& preferences) {
    const std::optional<std::string> stored = preferences.getString(std::string(AppLanguageNotifier::preferenceKey));
    return stored ? appLanguageFromName(*stored).value_or(AppLanguage::system) : AppLanguage::system;
}

Task<void> loadStartupLanguage(const PreferenceStore& preferences) {
    const AppLanguage language = readStoredAppLanguage(preferences);
    const AppLanguageOption& option = resolveAppLanguage(language, systemLanguageCode());
    co_await LocalizationService::loadAsset(appLanguageAsset(option), std::string(option.code));
    // The choice itself is recorded, not the resolved option, so "system" keeps following later
    // locale changes.
    gStartupLanguage = language;
}

AppLanguage startupAppLanguage() {
    return gStartupLanguage;
}

}  // namespace vd
