// The holder of the chosen language: switching loads the table, publishes the choice,
// rebuilds every screen and stores the choice.
#pragma once

#include "core/l10n/app_language.h"
#include "framework/async/task.h"
#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string_view>

namespace vd {

class AppLanguageNotifier : public Notifier<AppLanguage> {
  public:
    static constexpr std::string_view preferenceKey = "tessaryn_app_language";

    AppLanguageNotifier();
    ~AppLanguageNotifier() override;

    // The language start-up recorded (system when it recorded none); from then on a change of
    // the system locale re-applies "system" while it is the choice.
    AppLanguage build(Ref& ref) override;

    // Only the latest call applies its table, and only while this holder is alive. A table
    // that cannot be read arrives as English and is applied like any other.
    Task<void> setLanguage(AppLanguage language);

  private:
    void onSystemLocaleChanged();

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    uint64_t _calls = 0;
    std::unique_ptr<QObject> _localeWatcher;
};

extern const NotifierProvider<AppLanguageNotifier> appLanguageProvider;

}  // namespace vd
