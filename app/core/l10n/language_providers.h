// Providers around the language choice: the system locale, where tables are read from,
// and the option and code the choice resolves to.
#pragma once

#include "core/l10n/app_language.h"
#include "framework/providers/provider.h"

#include <QString>

#include <string>

namespace vd {

// The system locale's name ("vi_VN"); invalidated when the system locale changes.
extern const Provider<std::string> systemLocaleProvider;

// The folder language tables are read from: the application's own assets.
extern const Provider<QString> appLanguageBundleProvider;

// resolveAppLanguage of the chosen language against the system locale.
extern const Provider<AppLanguageOption> resolvedLanguageProvider;

// The resolved option's language code, sent to the backend.
extern const Provider<std::string> backendLocaleProvider;

}  // namespace vd
