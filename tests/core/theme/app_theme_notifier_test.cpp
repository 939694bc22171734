/*
 * Follows a theme choice from the notifier to the palette provider, the process-wide accent and
 * the preference file, and back on the next start. A new container over the same file plays the
 * part of a restart. Python's configparser reads the file as an independent witness, so a mistake
 * shared by the store's reading and writing would still show.
 */
#include "core/theme/app_theme_notifier.h"
#include "core/config/preference_store_provider.h"
#include "core/theme/app_theme_option.h"
#include "core/theme/tessaryn_colors.h"

#include "framework/prefs/settings_preference_store.h"
#include "framework/providers/provider_container.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace vd {
namespace {

class AppThemeNotifierTest : public testing::Test {
  protected:
    QString iniPath() const { return _dir.filePath("Vireldeck.ini"); }
    // Makes a new store object on each call; what two of them have in common is the file.
    std::shared_ptr<PreferenceStore> store() { return std::make_shared<SettingsPreferenceStore>(iniPath()); }
    std::unique_ptr<ProviderContainer> container() {
        return std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(store())});
    }
    // The stored value as Python's configparser reads the file.
    std::string storedByPython() const {
        // The fallback text tells a key that was never written from one stored with an empty
        // value.
        return test::runPython(
            "import configparser, sys\n"
            "c = configparser.ConfigParser()\n"
            "c.read(sys.argv[1])\n"
            "print(c.get('General', 'tessaryn_app_theme', fallback='<none>'), end='')\n",
            {}, {iniPath()});
    }

    // Googletest builds a fixture per test, so each test starts with an empty directory, removed
    // again when the fixture is destroyed.
    QTemporaryDir _dir;
};

TEST_F(AppThemeNotifierTest, FirstStartIsClassicDarkAndWritesNothing) {
    auto c = container();
    EXPECT_EQ(c->read(appThemeProvider), AppThemeId::classicDark);
    EXPECT_EQ(c->read(tessarynPaletteProvider), appThemeOption(AppThemeId::classicDark).palette);
    // Choosing the theme already in force must not write the key, so the file still has no entry
    // afterwards.
    c->notifier(appThemeProvider).setTheme(AppThemeId::classicDark);
    EXPECT_EQ(storedByPython(), "<none>");
}

TEST_F(AppThemeNotifierTest, ChoicePersistsAsItsNameAndComesBack) {
    {
        // Container and subscription end with this block, so the checks after it can rely only on
        // what reached the file.
        auto c = container();
        std::vector<AppThemeId> published;
        auto subscription =
            c->listen(appThemeProvider, [&](const AppThemeId&, const AppThemeId& next) { published.push_back(next); });
        c->notifier(appThemeProvider).setTheme(AppThemeId::midnight);
        // One choice publishes exactly once, with the new value.
        EXPECT_EQ(published, std::vector<AppThemeId>{AppThemeId::midnight});
        EXPECT_EQ(c->read(tessarynPaletteProvider).accent, 0xFF6C8CFFu);
    }
    EXPECT_EQ(storedByPython(), "midnight");
    EXPECT_EQ(container()->read(appThemeProvider), AppThemeId::midnight);
}

TEST_F(AppThemeNotifierTest, PaletteWatchersReadTheNewThemesAccentProcessWide) {
    auto c = container();
    std::vector<uint32_t> seen;
    auto subscription = c->listen(tessarynPaletteProvider, [&](const TessarynPalette&, const TessarynPalette&) {
        // Reads the global accent and ignores the palettes passed in: the new theme must already
        // be applied when watchers run, or they would repaint with the previous accent.
        seen.push_back(TessarynColors::accent());
    });
    // The accent outlives a container and may come from an earlier test, so by now this container
    // must have applied its own starting theme.
    EXPECT_EQ(TessarynColors::accent(), appThemeOption(AppThemeId::classicDark).palette.accent);
    for (const AppThemeId id : {AppThemeId::paleSlate, AppThemeId::espresso})
        c->notifier(appThemeProvider).setTheme(id);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFF3A6BCCu, 0xFFFF7A5Cu}));
    EXPECT_EQ(TessarynColors::accentGradient().colors.size(), 2u);
}

TEST_F(AppThemeNotifierTest, UnknownStoredNamesGiveClassicDarkAndStayStored) {
    // "Midnight" differs from the stored form "midnight" only in case, which is enough to make it
    // unknown.
    for (const char* stored : {"Midnight", "", "neon"}) {
        SCOPED_TRACE(stored);
        store()->setString("tessaryn_app_theme", stored);
        EXPECT_EQ(container()->read(appThemeProvider), AppThemeId::classicDark);
        // Reading falls back without writing, so the unknown name survives the start.
        EXPECT_EQ(store()->getString("tessaryn_app_theme"), stored);
    }
}

}  // namespace
}  // namespace vd
