/*
 * Opens the application's dialogs over a real window and works them through their buttons,
 * switches and tiles. Each test gets its own window, provider container and in-memory preferences
 * from the fixture, and an open dialog is found by searching the window for a visible shell.
 * Dialogs open and close over time, so the tests wait for a condition or a fixed delay before they
 * go on to the next one. The last test checks no values and writes pictures in a dark and a light
 * theme.
 */
#include "ui/dialogs/vireldeck_dialogs.h"
#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/assets/asset_paths.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/preferences/app_preferences_notifier.h"
#include "support/test_paths.h"
#include "ui/dialogs/open_source_licenses.h"
#include "ui/dialogs/unsaved_prompt.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/overlay_route.h"
#include "ui/widgets/property/property_row.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>

namespace vd {
namespace {

class DialogsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A static local loads the fonts once per process, however often the suite is set up.
        static const int loaded = loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
        (void)loaded;
        qputenv("VIRELDECK_ASSETS_DIR", test::assetsDir().toUtf8());
    }
    void SetUp() override {
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
        window = std::make_unique<QWidget>();
        window->resize(760, 820);
        window->setAutoFillBackground(true);
        OverlayHost::install(window.get());
        window->show();
    }
    void TearDown() override {
        // The dialogs in the window were given a reference to the container, so the window has to
        // go first.
        window.reset();
        container.reset();
    }
    void snapshot(const QString& name) {
        QTest::qWait(350);  // the dialog's entrance
        window->grab().save(QDir(test::outputDir("ui_dialogs")).filePath(name + ".png"));
    }
    // Skips hidden shells, since a closed dialog's widget can still be a child of the window.
    // Returns null when no dialog shows.
    TessarynDialogShell* shell() const {
        for (auto* s : window->findChildren<TessarynDialogShell*>())
            if (s->isVisible()) return s;
        return nullptr;
    }

    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
};

TEST_F(DialogsTest, EveryShippedComponentHasItsLicenceText) {
    // A length over 200 rules out an empty text or one that holds just a name.
    for (const auto& entry : openSourceLicenses())
        EXPECT_GT(entry.loadText(assetsDir()).size(), 200) << entry.name.toStdString();
    const auto gpl = std::find_if(openSourceLicenses().begin(), openSourceLicenses().end(),
                                  [](const OpenSourceLicense& e) { return e.name == "x264"; });
    ASSERT_NE(gpl, openSourceLicenses().end());
    EXPECT_TRUE(gpl->license.startsWith("GPL"));
}

TEST_F(DialogsTest, SettingsChangesApplyAtOnce) {
    OverlayRoute* route = showVireldeckSettings(window.get(), *container);
    ASSERT_NE(route, nullptr);
    ASSERT_NE(shell(), nullptr);
    EXPECT_EQ(shell()->actionButtons().size(), 1u);
    auto* share = window->findChild<TessarynSwitch*>("settings-share-usage");
    ASSERT_NE(share, nullptr);
    EXPECT_TRUE(share->value());
    QTest::mouseClick(share, Qt::LeftButton);
    // The stored preference is polled, as the change may arrive after the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !container->read(appPreferencesProvider).shareUsageData; }));
    EXPECT_FALSE(share->value());
    QTest::mouseClick(shell()->actionButtons()[0], Qt::LeftButton);  // Done
    ASSERT_TRUE(QTest::qWaitFor([&] { return route->isClosed(); }));
}

TEST_F(DialogsTest, LicenceTilesStartCollapsedAndExpandToTheirText) {
    showLicensesDialog(window.get(), *container, "Vireldeck includes work by other people.");
    auto tiles = window->findChildren<QFrame*>("license-tile");
    ASSERT_EQ(tiles.size(), qsizetype(openSourceLicenses().size()));
    // A visible label of more than 200 characters stands for the licence text; the labels of a
    // collapsed tile are shorter.
    auto visibleLongText = [&] {
        for (auto* label : tiles.front()->findChildren<QLabel*>())
            if (label->isVisible() && label->text().size() > 200) return true;
        return false;
    };
    EXPECT_FALSE(visibleLongText());
    // The first child widget found is taken as the header, so the test depends on the order of the
    // tile's children.
    QWidget* header = tiles.front()->findChildren<QWidget*>().front();
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(visibleLongText());
}

TEST_F(DialogsTest, UnsavedPromptMapsItsThreeAnswers) {
    // The index is the button's place in the row and also picks the expected answer: 0 discards, 1
    // cancels, 2 saves.
    for (int index : {0, 1, 2}) {
        std::optional<VireldeckUnsavedChoice> choice;
        askVireldeckUnsaved(window.get(), *container, "Launch", [&](VireldeckUnsavedChoice c) { choice = c; });
        ASSERT_NE(shell(), nullptr);
        QTest::mouseClick(shell()->actionButtons()[size_t(index)], Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return choice.has_value(); }));
        const VireldeckUnsavedChoice expected[] = {VireldeckUnsavedChoice::discard, VireldeckUnsavedChoice::cancel,
                                                   VireldeckUnsavedChoice::save};
        EXPECT_EQ(*choice, expected[index]);
        // Lets the answered dialog leave before the next round, or shell() could find the old one
        // and click its button.
        QTest::qWait(300);
    }
}

TEST_F(DialogsTest, RendersInDarkAndLight) {
    for (AppThemeId theme : {AppThemeId::classicDark, AppThemeId::light}) {
        container->notifier(appThemeProvider).setTheme(theme);
        const QString suffix = theme == AppThemeId::light ? "light" : "dark";
        OverlayRoute* settings = showVireldeckSettings(window.get(), *container);
        snapshot("settings_" + suffix);
        // The dialog is popped and given 300 ms to leave, so that it does not show in the next
        // picture.
        settings->pop();
        QTest::qWait(300);
        OverlayRoute* about = showVireldeckAbout(window.get(), *container);
        snapshot("about_" + suffix);
        about->pop();
        QTest::qWait(300);
        OverlayRoute* licences =
            showLicensesDialog(window.get(), *container,
                               "Vireldeck includes work by other people. Their licences are reproduced in full below.");
        auto tiles = window->findChildren<QFrame*>("license-tile");
        // Expands the second tile, so the picture shows an open tile among collapsed ones.
        if (tiles.size() > 1) QTest::mouseClick(tiles[1]->findChildren<QWidget*>().front(), Qt::LeftButton);
        snapshot("licences_" + suffix);
        licences->pop();
        QTest::qWait(300);
        askVireldeckUnsaved(window.get(), *container, "Launch", [](VireldeckUnsavedChoice) {});
        snapshot("unsaved_" + suffix);
        shell()->actionButtons()[1]->setFocus();
        // Button 1 is cancel, which closes the prompt before the loop changes the theme.
        QTest::mouseClick(shell()->actionButtons()[1], Qt::LeftButton);
        QTest::qWait(300);
    }
}

}  // namespace
}  // namespace vd
