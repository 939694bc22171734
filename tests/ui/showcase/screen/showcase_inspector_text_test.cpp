// Every word of the Showcase inspector and timeline whole at their default width in English: no
// label, segment, tile name or caption of any tab, on any kind of device, is cut with an ellipsis.
// With VD_INSPECTOR_SHOTS naming a folder, each tab is also written there in the Dark and Pale
// Slate themes, for looking at by eye.
#include "drawn_texts.h"

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"
#include "support/test_paths.h"
#include "ui/showcase/inspector/showcase_advanced_open.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"
#include "ui/showcase/screen/showcase_inspector_sources.h"
#include "ui/showcase/timeline/showcase_timeline_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vd {
namespace {

// The character Qt puts in place of the text that does not fit when it elides a string.
constexpr QChar kEllipsis(0x2026);

// Returns the offending texts and not just a yes or no, so that a failure can name them. An empty
// list means nothing was shortened.
QStringList cutTexts(QWidget& widget) {
    QStringList cut;
    for (const QString& text : test::drawnTexts(widget))
        if (text.contains(kEllipsis)) cut << text;
    return cut;
}

// A Showcase that shows every card and row it can on the device: region blur, the objects, the
// podium and the rim and fill lights on, every Advanced card open.
ShowcaseTimeline everyRowOn(const std::string& device) {
    ShowcaseTimeline showcase;
    showcase.settings.deviceId = device;
    showcase.settings.blurMode = ShowcaseBlurMode::region;
    // The objects are switched on first, starting from no props at all, and the podium is then
    // switched on in that result, so one value carries both.
    showcase.settings.props = showcasePodiumSwitched(showcasePropsSwitched(std::nullopt, true, 7), true,
                                                     showcasePodiums(test::shippedShowcaseCatalog()), 7);
    // A default light is enough: its rows appear because the setting is present, whatever its
    // values.
    showcase.settings.rimLight = ShowcaseSpotLight{};
    showcase.settings.fillLight = ShowcaseSpotLight{};
    return showcase;
}

// One complete inspector and timeline for one Showcase. The members are initialised from top to
// bottom and each may use those above it, so `providers` stays first; `host` is destroyed before
// them, together with its widgets.
struct InspectorOnScreen {
    ProviderContainer providers{
        {preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(new MemoryPreferenceStore)),
         showcaseLatestCatalogProvider.overrideWithValue(
             std::optional<ShowcaseAssetCatalog>(test::shippedShowcaseCatalog()))}};
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QWidget host;
    ShowcaseInspector* inspector = nullptr;
    ShowcaseTimelineView* timeline = nullptr;

    explicit InspectorOnScreen(const ShowcaseTimeline& showcase) {
        // A static local, so the fonts are loaded once although a screen is built for each device.
        // They have to be there before the first widget is measured, since the width of a text,
        // and so whether it is cut, depends on the font.
        static const int fonts = loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
        static_cast<void>(fonts);
        studio.setShowcase(showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        // Opened before the inspector is built, so its first build already includes these rows.
        for (ShowcaseInspectorCard card : {ShowcaseInspectorCard::icon, ShowcaseInspectorCard::keyLight,
                                           ShowcaseInspectorCard::rimLight, ShowcaseInspectorCard::fillLight})
            providers.notifier(showcaseAdvancedOpenProvider).set(card, true);
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        auto* row = new QHBoxLayout(&host);
        row->setContentsMargins(0, 0, 0, 0);
        timeline = new ShowcaseTimelineView(providers);
        row->addWidget(timeline, 1);
        inspector = new ShowcaseInspector(providers, showcaseInspectorCardSources(providers));
        // Fixed, so the layout can neither widen nor narrow the inspector: extra room would hide a
        // text that is cut at the default width. The timeline gets what is left of the 1280.
        inspector->setFixedWidth(ShowcaseInspector::kWidth);
        row->addWidget(inspector);
        host.resize(1280, 900);
        host.show();
        inspector->rebuildNow();
        // Lets the pending layout and show events run, so that sizes are final before a text is
        // drawn.
        QCoreApplication::processEvents();
    }
    // The whole list of the tab's cards, also what lies below the fold.
    QWidget& tab(ShowcaseInspectorTab tab) {
        providers.notifier(showcaseInspectorTabProvider).select(tab);
        QCoreApplication::processEvents();
        // Returns the widget inside the scroll area, not the area itself, whose visible part ends
        // at the window's height. It still belongs to the inspector, so it must not be used after
        // this screen is gone.
        return *inspector->tabs()->scrollOf(tab)->widget();
    }
};

TEST(ShowcaseInspectorTextTest, NoWordIsCutOnAnyTabOfAnyDevice) {
    for (const char* device : {"phone_island", "phone_punch", "phone_duo", "macbook_pro"}) {
        // A new screen for each device, so no selected tab or open card carries over from the one
        // before.
        InspectorOnScreen screen(everyRowOn(device));
        for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
            QWidget& cards = screen.tab(tab);
            // The message is only put together on failure, when the widget is drawn a second time
            // to list the texts.
            EXPECT_TRUE(cutTexts(cards).isEmpty())
                << device << " " << showcaseInspectorTabName(tab) << ": " << cutTexts(cards).join(" | ").toStdString();
        }
        // The bar lies outside the card lists checked above, so it needs a check of its own.
        EXPECT_TRUE(cutTexts(*screen.inspector->tabs()).isEmpty()) << device << " tab bar";
        EXPECT_TRUE(cutTexts(*screen.timeline).isEmpty())
            << device << ": " << cutTexts(*screen.timeline).join(" | ").toStdString();
    }
}

TEST(ShowcaseInspectorTextTest, ShotsOfEveryTabInTheDarkAndAPaleTheme) {
    const QString folder = qEnvironmentVariable("VD_INSPECTOR_SHOTS");
    // Skipped in a normal run. With a folder it checks only that the pictures could be written,
    // not how they look; the folder has to exist, as saving does not create it.
    if (folder.isEmpty()) GTEST_SKIP() << "VD_INSPECTOR_SHOTS names no folder";
    for (const char* device : {"phone_island", "phone_duo", "macbook_pro"}) {
        InspectorOnScreen screen(everyRowOn(device));
        for (AppThemeId theme : {AppThemeId::dark, AppThemeId::paleSlate}) {
            // The theme changes under a screen that is already built, so the pictures also depend
            // on the widgets following it. tab() runs the event loop before each grab.
            screen.providers.notifier(appThemeProvider).setTheme(theme);
            for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
                QWidget& cards = screen.tab(tab);
                const std::string_view tabName = showcaseInspectorTabName(tab);
                // Gives names like "phone_duo-pale-<tab>.png". The tab name is a string_view,
                // which need not end in a null, so its size is passed along.
                const QString name = QStringLiteral("%1-%2-%3.png")
                                         .arg(device, theme == AppThemeId::dark ? "dark" : "pale",
                                              QString::fromUtf8(tabName.data(), int(tabName.size())));
                ASSERT_TRUE(cards.grab().save(QDir(folder).filePath(name)));
            }
            const QString look = theme == AppThemeId::dark ? "dark" : "pale";
            // Only the top 56 pixels, the strip with the tab bar; the cards have their own
            // pictures.
            ASSERT_TRUE(screen.inspector->grab(QRect(0, 0, ShowcaseInspector::kWidth, 56))
                            .save(QDir(folder).filePath(QStringLiteral("%1-%2-bar.png").arg(device, look))));
            ASSERT_TRUE(screen.timeline->grab().save(
                QDir(folder).filePath(QStringLiteral("%1-%2-timeline.png").arg(device, look))));
        }
    }
}

}  // namespace
}  // namespace vd
