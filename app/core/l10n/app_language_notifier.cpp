/*
 * Switches the interface language while the program runs. A call takes what it needs from the
 * providers, suspends while the table is read, then applies table, state, rebuild and stored
 * preference in one stretch without suspending again. A locale change reported by Qt goes through
 * the same path when the choice is to follow the system.
 */
#include "core/l10n/app_language_notifier.h"

#include "core/config/preference_store_provider.h"
#include "core/l10n/language_providers.h"
#include "core/l10n/localization_service.h"
#include "core/l10n/rebuild_all_elements.h"
#include "core/l10n/startup_language.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <string>

namespace vd {
namespace {

// Hears the application's locale-change event and tells its owner.
class LocaleWatcher : public QObject {
  public:
    explicit LocaleWatcher(std::function<void()> onChange) : _onChange(std::move(onChange)) {
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object also sees events bound for other objects, so the
        // receiver is checked as well as the type.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) _onChange();
        return false;
    }

  private:
    std::function<void()> _onChange;
};

}  // namespace

AppLanguageNotifier::AppLanguageNotifier() = default;

// A suspended setLanguage shares ownership of this flag, so it can still read it once the notifier
// is gone.
AppLanguageNotifier::~AppLanguageNotifier() {
    *_alive = false;
}

AppLanguage AppLanguageNotifier::build(Ref&) {
    if (!_localeWatcher) _localeWatcher = std::make_unique<LocaleWatcher>([this] { onSystemLocaleChanged(); });
    return startupAppLanguage();
}

void AppLanguageNotifier::onSystemLocaleChanged() {
    // The cached locale name must go first, since setLanguage reads this provider to resolve the
    // system choice.
    ref().invalidate(systemLocaleProvider);
    if (state() == AppLanguage::system) (void)setLanguage(AppLanguage::system);  // runs on by itself
}

Task<void> AppLanguageNotifier::setLanguage(AppLanguage language) {
    const uint64_t call = ++_calls;
    const std::shared_ptr<bool> alive = _alive;
    const AppLanguageOption& option = resolveAppLanguage(language, ref().read(systemLocaleProvider));
    const QString bundle = ref().read(appLanguageBundleProvider);
    const std::shared_ptr<PreferenceStore> preferences = ref().read(preferenceStoreProvider);
    LanguageTable table =
        co_await LocalizationService::readAsset(appLanguageAsset(option), bundle, std::string(option.code));
    // The flag is tested first because _calls is a member and dies with the notifier. When calls 1
    // and 2 overlap, _calls is 2, so call 1 leaves here even if its table arrives last.
    if (!*alive || call != _calls) co_return;
    LocalizationService::setDictionary(std::move(table.dictionary));
    LocalizationService::setLanguageCode(std::move(table.languageCode));
    setState(language);
    // Content asked for from here on is asked for in the new language.
    static_cast<void>(ref().read(backendLocaleProvider));
    rebuildAllElements();
    preferences->setString(std::string(preferenceKey), std::string(appLanguageName(language)));
}

const NotifierProvider<AppLanguageNotifier> appLanguageProvider;

}  // namespace vd
