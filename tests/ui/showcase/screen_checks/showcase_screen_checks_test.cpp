// The Showcase screen as a user meets it, on the real 3D renderer: the Style and Scene tabs with
// readable text, the Look tiles with their pictures and the icon well's whole caption; then an
// export started from the panel and stopped with the pill's X.
#include "text_contrast_fixture.h"

#include "support/showcase_display_fixture.h"

#include "core/config/preference_store_provider.h"
#include "framework/channels/binary_messenger.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "runner/services/video_encoder.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/editing/showcase_timeline_edits.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/export_panel/showcase_export_panel.h"
#include "ui/showcase/export_panel/showcase_export_pill.h"
#include "ui/showcase/export_panel/showcase_export_seams.h"
#include "ui/showcase/inspector/showcase_inspector_tabs.h"
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"
#include "ui/showcase/screen_source/showcase_icon_well.h"
#include "ui/showcase/style_tab/showcase_look_row.h"
#include "ui/widgets/fitted_label.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace vd {
namespace {

QImage paintedIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&icon);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(0xFF, 0x8A, 0x1F));
    gradient.setColorAt(1, QColor(0xE0, 0x30, 0x50));
    // A new `QImage` has undefined pixels, so the gradient has to cover the whole rectangle.
    painter.fillRect(icon.rect(), gradient);
    return icon;
}

// A click as the window routes it: to whatever widget takes the pointer at that place.
void clickThroughWindow(QWidget& window, QWidget* target) {
    // A null target fails the test but returns from this helper only; the caller's next lines
    // still run.
    ASSERT_NE(target, nullptr);
    const QPoint at = target->mapTo(&window, target->rect().center());
    // The event goes to the native window, which exists once the widget has been shown, and Qt
    // then picks the receiver. A widget lying over the target would take the click, which a click
    // sent straight to the target would hide.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

// The screen shown on the live renderer with the Showcase seeded and its scene drawn.
struct LiveScreen {
    // The order of these members matters. `studio` refers into `providers`, `edits` wraps
    // `studio`, and `window` holds on to both, so each is built after what it uses and the window
    // is destroyed first.
    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    ShowcaseStandaloneHost window;

    explicit LiveScreen(std::vector<Override> overrides)
        : providers(std::move(overrides)),
          studio(providers.notifier(appIconStudioProvider)),
          edits{studio},
          window(providers, CommandContext{.appIconStudio = &edits},
                 [] { return new QLabel(QStringLiteral("Acme launch")); }) {
        OverlayHost::install(&window);
        window.resize(1280, 860);
        window.show();
        // Nothing is awaited in the constructor, so a test has to see `ready()` succeed before it
        // touches the tabs or the viewport.
        providers.notifier(showcaseWorkspaceProvider).open("session");
    }
    // Waits in the order things come up: the document gets its showcase, the screen gets its
    // viewport, the viewport gets a drawn scene. Each stage has its own time limit, and a false
    // answer leaves it to the test to stop.
    bool ready() {
        if (!QTest::qWaitFor([&] { return studio.state().showcase.has_value(); }, 20000)) return false;
        if (!QTest::qWaitFor([&] { return window.screen() && window.screen()->viewport(); }, 20000)) return false;
        // Fetched only after the wait above, which has shown that both the screen and its viewport
        // exist.
        ShowcaseViewport* viewport = window.screen()->viewport();
        return QTest::qWaitFor(
            [&] { return viewport->textureId().has_value() && viewport->status() == ShowcaseSceneStatus::ready; },
            90000);
    }
    // Looked up anew on each call, and null as long as the window has no such child.
    ShowcaseInspectorTabs* tabs() { return window.findChild<ShowcaseInspectorTabs*>(); }
    void showTab(ShowcaseInspectorTab tab) {
        // The tab's key doubles as the object name of its button, so the switch goes through a
        // real click and not through a setter.
        clickThroughWindow(window, window.findChild<QWidget*>(showcaseInspectorTabKey(tab)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs()->shown() == tab; }, 5000));
        QTest::qWait(400);  // the tab's slide and the live frame
    }
    // Saves the window for a person and checks every text on the screen can be read.
    void look(const char* name) {
        QTest::qWait(300);
        saveShowcaseScreenshot(window, name);
        // Grabbed after the pause, so the check sees the settled state and not the middle of a
        // scroll or fade.
        const QImage shot = window.grab().toImage();
        const std::vector<test::UnreadableText> findings = test::unreadableText(*window.screen(), shot);
        // An expectation and not an assertion: one unreadable text is reported under the picture's
        // name and the test goes on to its next views.
        EXPECT_TRUE(findings.empty()) << name << ":\n" << test::describe(findings).toStdString();
    }
};

// Each call makes its own preference store in memory, so a setting changed in one test cannot
// reach the next or the user's stored preferences.
std::vector<Override> screenOverrides() {
    std::vector<Override> overrides = showcaseDisplayOverrides(paintedIcon);
    overrides.push_back(preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())));
    return overrides;
}

// Tests the checker that `look` relies on, since a checker that found nothing would let every
// screen pass.
TEST(TextContrastTest, FindsDarkTextOnTheDarkTransportAndPassesThemedText) {
    QWidget panel;
    panel.setAutoFillBackground(true);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::Window, QColor(0x22, 0x2B, 0x40));
    panel.setPalette(colours);
    panel.resize(200, 60);
    auto* dark = new QLabel(QStringLiteral("0:02.40 / 0:06.00"), &panel);
    dark->setStyleSheet(QStringLiteral("color: #000000"));
    dark->setGeometry(4, 4, 190, 20);
    auto* light = new QLabel(QStringLiteral("Play"), &panel);
    light->setStyleSheet(QStringLiteral("color: #E8EAF0"));
    light->setGeometry(4, 30, 190, 20);
    panel.show();
    QTest::qWait(50);
    const std::vector<test::UnreadableText> findings = test::unreadableText(panel, panel.grab().toImage());
    // Exactly one finding proves both halves: the black label is caught and the light one is not.
    // It also guards the index below.
    ASSERT_EQ(findings.size(), 1u) << test::describe(findings).toStdString();
    EXPECT_EQ(findings[0].text, QStringLiteral("0:02.40 / 0:06.00"));
    // Black on #222B40 has a ratio of about 1.49: the background's luminance is near 0.024, and
    // (0.024 + 0.05) / 0.05 gives that value. Black on white is the upper end of the scale, 1.05 /
    // 0.05 = 21.
    EXPECT_LT(findings[0].ratio, 1.6);
    EXPECT_NEAR(test::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
}

TEST(ShowcaseScreenChecksTest, StyleAndSceneAreReadableTheLooksHavePicturesAndTheCaptionIsWhole) {
    LiveScreen screen(screenOverrides());
    ASSERT_TRUE(screen.ready());

    const QList<ShowcaseLookTile*> looks = screen.window.findChildren<ShowcaseLookTile*>();
    // Asserted because `looks.front()` is used further down and an empty list has no front.
    ASSERT_EQ(looks.size(), 6);
    // The pictures are decoded off the UI thread.
    for (ShowcaseLookTile* tile : looks)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tile->preview().isNull(); }, 20000)) << tile->look().id;

    auto* well = screen.window.findChild<ShowcaseIconWell*>();
    ASSERT_NE(well, nullptr);
    FittedLabel* caption = well->caption();
    // The full text stays the same when the label shortens it, so the caption counts as whole only
    // together with the two checks below, on cutting and on width.
    EXPECT_EQ(caption->fullText(), QStringLiteral("Drop your app icon, or click to choose"));
    EXPECT_FALSE(caption->isCut()) << caption->shown().lines.join('|').toStdString();
    EXPECT_LE(caption->shown().width(), caption->width());

    screen.look("showcase_style.png");
    QScrollArea* styleScroll = screen.tabs()->scrollOf(ShowcaseInspectorTab::style);
    // A grab holds just what is scrolled into view, so the tiles and then the well are brought up,
    // with 40 px of room above and below, before each is looked at.
    styleScroll->ensureWidgetVisible(looks.front(), 0, 40);
    screen.look("showcase_style_looks.png");
    styleScroll->ensureWidgetVisible(well, 0, 40);
    screen.look("showcase_style_source.png");

    screen.showTab(ShowcaseInspectorTab::scene);
    screen.look("showcase_scene.png");
}

TEST(ShowcaseScreenChecksTest, ThePillsXStopsTheExportAndLeavesNoFile) {
    QTemporaryDir temp;
    const std::string output = temp.filePath("Stopped.mp4").toStdString();
    // Two linked ends within one process: the encoder listens on `host` and the exporter talks
    // through `logic`. They are declared before the screen and so outlive it, which the exporter
    // seam needs because it captures `logic` by reference.
    BinaryMessenger host;
    BinaryMessenger logic;
    BinaryMessenger::link(host, logic);
    VideoEncoder encoder{host};
    std::vector<Override> overrides = screenOverrides();
    ShowcaseExportSeams seams;
    // Answers at once with a fixed path, so no file dialog opens; the frame picker below answers
    // as if nothing had been chosen.
    seams.pickVideoPath = [output](std::string) -> Task<std::optional<std::string>> { co_return output; };
    seams.pickFramePath = [](std::string) -> Task<std::optional<std::string>> { co_return std::nullopt; };
    seams.exporterFor = [&logic](ShowcaseSceneDriver& driver) { return makeShowcaseExporter(driver, &logic); };
    overrides.push_back(showcaseExportSeamsProvider.overrideWithValue(seams));
    LiveScreen screen(std::move(overrides));
    ASSERT_TRUE(screen.ready());
    // The notice controller is shared by the whole process. Clearing it makes the last notice read
    // at the end one that came up during this test.
    for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
        TessarynNoticeController::instance().close(notice.id);

    // Two seconds at 30 fps: long enough to be stopped half way.
    ShowcaseTimeline showcase = *screen.studio.state().showcase;
    // Starts from the present settings so that only the length and the frame rate change. At 30
    // fps, 2000 ms make 60 frames.
    ShowcaseSettings settings = showcase.settings;
    settings.durationMs = 2000;
    settings.fps = 30;
    screen.studio.setShowcase(showcaseWithSettings(showcase, settings));

    QWidget* exportButton = screen.window.screen()->findChild<QWidget*>(QStringLiteral("showcase-export"));
    clickThroughWindow(screen.window, exportButton);
    ShowcaseExportPanel* panel = nullptr;
    // The search assigns `panel` inside the condition, so once this passes the pointer is set and
    // the panel is visible.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (panel = screen.window.findChild<ShowcaseExportPanel*>()) && panel->isVisible(); }, 5000));
    QTest::qWait(300);
    screen.look("showcase_export_panel.png");
    clickThroughWindow(screen.window, panel->findChild<QWidget*>(QStringLiteral("showcase-export-video")));

    ProviderContainer& providers = screen.providers;
    // Waits for real progress before the X is clicked, so the test stops an export that is under
    // way and not one still starting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return providers.read(showcaseExportProvider).done >= 2; }, 120000));
    auto* pill = screen.window.screen()->findChild<ShowcaseExportPill*>();
    ASSERT_NE(pill, nullptr);
    ASSERT_TRUE(pill->isVisible());
    EXPECT_FALSE(static_cast<TessarynCtaButton*>(exportButton)->isActive()) << "Export looks off while busy";
    screen.look("showcase_export_rendering.png");

    clickThroughWindow(screen.window, pill->cancelButton());
    // Read straight after the click: the flag is set at once, while the export itself takes until
    // `idle` to wind down.
    EXPECT_TRUE(providers.read(showcaseExportProvider).cancelling) << "the X takes the click while busy";
    // The notice and the file are looked at only after this wait, since before `idle` the export
    // may still be cleaning up.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return providers.read(showcaseExportProvider).phase == ShowcaseExportPhase::idle; }, 120000));
    const std::vector<TessarynNotice> notices = TessarynNoticeController::instance().notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().message, QStringLiteral("Export cancelled"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(output)));
    QTest::qWait(300);
    saveShowcaseScreenshot(screen.window, "showcase_export_cancelled.png");
}

}  // namespace
}  // namespace vd
