// The language chosen in an earlier run, loaded before the first screen.
#pragma once

#include "core/l10n/app_language.h"
#include "framework/async/task.h"

namespace vd {

class PreferenceStore;

// The stored choice; a missing or unknown name gives system.
AppLanguage readStoredAppLanguage(const PreferenceStore& preferences);

// Resolves the stored choice against the system locale, loads its table and records the
// choice as the first value of appLanguageProvider.
Task<void> loadStartupLanguage(const PreferenceStore& preferences);

// What loadStartupLanguage recorded; system before it ran.
AppLanguage startupAppLanguage();

}  // namespace vd
