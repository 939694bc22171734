// Writes a picture of each inspector tab when VD_INSPECTOR_SHOTS names a folder, for looking at
// the cards by eye (run under a real display server for the full font rendering).
#include "inspector_fixture.h"

#include "core/theme/app_fonts.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "support/test_paths.h"
#include "ui/showcase/inspector/showcase_inspector_glyphs.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace vd {
namespace {

using testing::InspectorFixture;

// The checks run on every test run, with or without a folder for the pictures. They ask for the
// inspector's full width and at least one card on each simple tab.
TEST(ShowcaseInspectorRenderTest, EachTabRendersItsCards) {
    // A static loads the fonts once per process, before the first widget is built and measured.
    static const int loaded = loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
    (void)loaded;
    const QString folder = qEnvironmentVariable("VD_INSPECTOR_SHOTS");
    for (const char* device : {"phone_duo", "macbook_pro"}) {
        ShowcaseTimeline showcase;
        showcase.settings.deviceId = device;
        // Region mode brings in the Blur region card, so that it is in the pictures too.
        showcase.settings.blurMode = ShowcaseBlurMode::region;
        // The inner call turns the objects on from nothing, and the outer one adds the podium to
        // that result, so both cards below have content to show.
        showcase.settings.props = showcasePodiumSwitched(showcasePropsSwitched(std::nullopt, true, 7), true,
                                                         showcasePodiums(test::shippedShowcaseCatalog()), 7);
        InspectorFixture f(showcase);
        // The Objects and Podium cards as the Scene tab frames them.
        ShowcaseInspectorCardSources sources;
        // The cards are made when the inspector calls this, from the build it passes in, so the
        // rows belong to that build and the lambda keeps nothing itself.
        sources.sceneCards = [](ShowcaseInspectorBuild& build) {
            return std::vector<ShowcaseTabbedCard>{
                build.card("Objects", inspector_glyphs::shapes, makeShowcasePropsRows(build),
                           ShowcaseInspectorCard::props, std::nullopt, makeShowcasePropsSwitch(build)),
                build.card("Podium", inspector_glyphs::cylinder, makeShowcasePodiumRows(build),
                           ShowcaseInspectorCard::podium, std::nullopt, makeShowcasePodiumSwitch(build))};
        };
        f.inspector->setCardSources(sources);
        f.host.show();
        for (ShowcaseInspectorTab tab : kShowcaseSimpleTabs) {
            f.providers.notifier(showcaseInspectorTabProvider).select(tab);
            // Gives the event loop time to make the newly chosen tab's cards and lay them out
            // before the picture is taken.
            QTest::qWait(250);
            const QImage shot = f.host.grab().toImage();
            // The image's width is in device pixels, so it equals the widget's width at a scale
            // factor of 1.
            EXPECT_EQ(shot.width(), ShowcaseInspector::kWidth);
            EXPECT_FALSE(f.inspector->tabs()->cardsOf(tab).empty());
            // An unset variable reads as an empty string, and then no file is written.
            if (!folder.isEmpty()) {
                // The name is a string view, which need not end in a null, so its length is passed
                // along. A file is called after device and tab, starting for example with
                // "phone_duo-".
                const std::string_view name = showcaseInspectorTabName(tab);
                shot.save(QDir(folder).filePath(
                    QStringLiteral("%1-%2.png").arg(device, QString::fromUtf8(name.data(), int(name.size())))));
            }
        }
    }
}

}  // namespace
}  // namespace vd
