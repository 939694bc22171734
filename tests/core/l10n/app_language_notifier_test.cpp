/*
 * Follows a language choice from the stored preference or setLanguage to the places it must reach:
 * the notifier's state, the preference store, the backend locale and the static
 * LocalizationService. Provider containers get an in-memory store, a made-up system locale and a
 * bundle folder, so a test controls each input. Several tests then disturb a switch with a second
 * switch, a missing table, a disposed container or a locale change event.
 */
#include "core/l10n/app_language_notifier.h"
#include "core/config/preference_store_provider.h"
#include "core/l10n/language_providers.h"
#include "core/l10n/localization_service.h"
#include "core/l10n/localized.h"
#include "core/l10n/startup_language.h"

#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>

#include <functional>

namespace vd {
namespace {

// Fixture whose containers all share one preference store, so a test can seed a preference before
// a container exists and inspect it after the container is disposed.
class AppLanguageNotifierTest : public testing::Test {
  protected:
    // The bundle loads on a worker thread, which a busy machine may start late: wait in real
    // time (processEvents alone returns at once when nothing is pending yet).
    static void waitUntil(const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        // Gives up after 5 seconds without reporting anything, so callers must repeat their
        // expectation after the wait.
        while (!done() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
    }
    // LocalizationService keeps its table and code in static state that outlives the container;
    // without this reset a Vietnamese table would leak into the next test.
    void TearDown() override {
        LocalizationService::setDictionary(nlohmann::json::object());
        LocalizationService::setLanguageCode("en");
    }
    // Each call builds a new container over the same store. The bundle folder defaults to the
    // shipped one and is replaced to make loading fail.
    std::unique_ptr<ProviderContainer> container(std::string systemLocale,
                                                 QString bundle = LocalizationService::rootBundleDir()) {
        return std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(store),
                                  systemLocaleProvider.overrideWithValue(std::move(systemLocale)),
                                  appLanguageBundleProvider.overrideWithValue(std::move(bundle))});
    }

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(AppLanguageNotifierTest, StoredLanguageIsReadLeniently) {
    EXPECT_EQ(readStoredAppLanguage(*store), AppLanguage::system);
    store->setString("tessaryn_app_language", "vietnamese");
    EXPECT_EQ(readStoredAppLanguage(*store), AppLanguage::vietnamese);
    // Stored names match by exact case, so this unknown spelling reads as system, just as a
    // missing value does.
    store->setString("tessaryn_app_language", "Vietnamese");
    EXPECT_EQ(readStoredAppLanguage(*store), AppLanguage::system);
}

TEST_F(AppLanguageNotifierTest, StartupLoadsTheStoredLanguageBeforeTheFirstScreen) {
    store->setString("tessaryn_app_language", "vietnamese");
    QCoro::waitFor(loadStartupLanguage(*store));
    EXPECT_EQ(LocalizationService::languageCode(), "vi");
    EXPECT_EQ(localized("Cancel"), QString::fromUtf8("Hủy"));
    // The container is made after startup loading and takes its first state from the same
    // preference, so the en_US locale does not override the stored choice.
    EXPECT_EQ(container("en_US")->read(appLanguageProvider), AppLanguage::vietnamese);
}

TEST_F(AppLanguageNotifierTest, SystemChoiceFollowsTheSystemLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    for (const Case& c : {Case{"vi_VN", "vi"}, Case{"fr_FR", "en"}}) {
        SCOPED_TRACE(c.locale);
        auto providers = container(c.locale);
        QCoro::waitFor(providers->notifier(appLanguageProvider).setLanguage(AppLanguage::system));
        // A locale without a table, such as fr_FR, resolves to English, yet the preference below
        // stores the choice "system" and not the resolved code. Storing the code would stop the
        // app from following later locale changes.
        EXPECT_EQ(LocalizationService::languageCode(), c.code);
        EXPECT_EQ(providers->read(backendLocaleProvider), c.code);
        EXPECT_EQ(store->getString("tessaryn_app_language"), "system");
    }
}

TEST_F(AppLanguageNotifierTest, OnlyTheLatestSwitchApplies) {
    auto providers = container("en_US");
    AppLanguageNotifier& notifier = providers->notifier(appLanguageProvider);
    // Both switches are requested before either is awaited, and the older one is awaited last. If
    // it applied its result on completion, Vietnamese would replace English; the empty dictionary
    // checked below shows that its table was not installed.
    Task<void> first = notifier.setLanguage(AppLanguage::vietnamese);
    Task<void> second = notifier.setLanguage(AppLanguage::english);
    QCoro::waitFor(second);
    QCoro::waitFor(first);
    EXPECT_EQ(providers->read(appLanguageProvider), AppLanguage::english);
    EXPECT_EQ(LocalizationService::languageCode(), "en");
    EXPECT_TRUE(LocalizationService::dictionary().empty());
    EXPECT_EQ(store->getString("tessaryn_app_language"), "english");
}

TEST_F(AppLanguageNotifierTest, UnreadableTableLeavesEnglishWhileThePreferenceKeepsTheChoice) {
    // The folder does not exist, so reading the table fails. The choice and the text in use then
    // differ on purpose: the notifier and the store say Vietnamese while lookups return the
    // English keys.
    auto providers = container("en_US", test::sourcePath(VD_TEST_SOURCE_DIR "/no-such-folder"));
    QCoro::waitFor(providers->notifier(appLanguageProvider).setLanguage(AppLanguage::vietnamese));
    EXPECT_EQ(providers->read(appLanguageProvider), AppLanguage::vietnamese);
    EXPECT_EQ(LocalizationService::languageCode(), "en");
    EXPECT_EQ(localized("Cancel"), "Cancel");
    EXPECT_EQ(store->getString("tessaryn_app_language"), "vietnamese");
}

TEST_F(AppLanguageNotifierTest, SwitchAfterTheHolderIsGoneChangesNothing) {
    auto providers = container("en_US");
    Task<void> pending = providers->notifier(appLanguageProvider).setLanguage(AppLanguage::vietnamese);
    // Disposing while the switch is still pending means the task resumes without its holder. It
    // must then finish without touching the static service or the store, and the missing
    // preference also shows that nothing was written before the table was ready.
    providers->dispose();
    QCoro::waitFor(pending);
    EXPECT_EQ(LocalizationService::languageCode(), "en");
    EXPECT_FALSE(store->getString("tessaryn_app_language"));
}

TEST_F(AppLanguageNotifierTest, LocaleChangeReappliesTheSystemChoice) {
    auto providers = container("en_US");
    AppLanguageNotifier& notifier = providers->notifier(appLanguageProvider);
    QCoro::waitFor(notifier.setLanguage(AppLanguage::system));
    // Removing the value makes the reapplication visible: "system" was already stored, so an
    // unchanged value would prove nothing.
    store->remove("tessaryn_app_language");
    QEvent change(QEvent::LocaleChange);
    // sendEvent calls the handlers before it returns, but the switch they start finishes later,
    // hence the wait.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    waitUntil([&] { return store->getString("tessaryn_app_language").has_value(); });
    EXPECT_EQ(store->getString("tessaryn_app_language"), "system");
}

TEST_F(AppLanguageNotifierTest, LocaleChangeSwitchesTheSystemChoiceWithoutARestart) {
    struct Case {
        AppLanguage choice;
        const char* codeAfterChange;
    };
    for (const Case& c : {Case{AppLanguage::system, "vi"}, Case{AppLanguage::english, "en"}}) {
        SCOPED_TRACE(std::string(appLanguageName(c.choice)));
        // The provider reads the string through this shared pointer each time it is computed, so
        // changing the string imitates a new system locale. The backend locale can turn to "vi"
        // only if the locale provider is computed again after the event.
        auto locale = std::make_shared<std::string>("fr_FR");
        ProviderContainer providers(
            {preferenceStoreProvider.overrideWithValue(store),
             systemLocaleProvider.overrideWith([locale](Ref&) { return *locale; }),
             appLanguageBundleProvider.overrideWithValue(LocalizationService::rootBundleDir())});
        QCoro::waitFor(providers.notifier(appLanguageProvider).setLanguage(c.choice));
        EXPECT_EQ(providers.read(backendLocaleProvider), "en");

        *locale = "vi_VN";
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        waitUntil([&] {
            return LocalizationService::languageCode() == c.codeAfterChange &&
                   providers.read(backendLocaleProvider) == c.codeAfterChange;
        });
        EXPECT_EQ(LocalizationService::languageCode(), c.codeAfterChange);
        EXPECT_EQ(providers.read(backendLocaleProvider), c.codeAfterChange);
        // The choice itself must stay as it was; a locale change affects what "system" resolves
        // to, not what was picked.
        EXPECT_EQ(providers.read(appLanguageProvider), c.choice);
        // Clears the static service between the two cases, so the second does not start with the
        // first one's Vietnamese table. The framework calls it once more after the test, which
        // just repeats the same reset.
        TearDown();
    }
}

}  // namespace
}  // namespace vd
