/*
 * Derives the effective language from the choice and the system locale. The resolved option
 * watches both, and the backend code watches the option, so a change of either input carries
 * through to the code.
 */
#include "core/l10n/language_providers.h"

#include "core/l10n/app_language_notifier.h"
#include "core/l10n/localization_service.h"

#include <QLocale>

namespace vd {

const Provider<std::string> systemLocaleProvider([](Ref&) { return QLocale::system().name().toStdString(); });

const Provider<QString> appLanguageBundleProvider([](Ref&) { return LocalizationService::rootBundleDir(); });

const Provider<AppLanguageOption> resolvedLanguageProvider([](Ref& ref) {
    return resolveAppLanguage(ref.watch(appLanguageProvider), ref.watch(systemLocaleProvider));
});

const Provider<std::string> backendLocaleProvider([](Ref& ref) {
    return std::string(ref.watch(resolvedLanguageProvider).code);
});

}  // namespace vd
