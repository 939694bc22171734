// The export command from the click to the notice, streaming into the host's real encoder; the
// written video is judged by ffprobe.
#include "ui/showcase/export_panel/showcase_export_actions.h"
#include "fake_showcase_backend_fixture.h"

#include "support/keep_for_look.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_palette.h"
#include "framework/channels/binary_messenger.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "runner/services/video_encoder.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/export/state/showcase_export_notifier.h"
#include "services/showcase/driver/showcase_scene_driver.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/export_panel/showcase_export_names.h"
#include "ui/showcase/export_panel/showcase_export_panel.h"
#include "ui/showcase/export_panel/showcase_export_pill.h"
#include "ui/showcase/export_panel/showcase_export_seams.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_notice_card.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_notice_host.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::settle;

// A scene without any 3D behind it: it is settled at once and takes each shot immediately, so an
// export's outcome depends on the offline flag and on the encoder.
class FlatScene : public ShowcaseExportScene {
  public:
    Task<void> settled() override { co_return; }
    // False tells the exporter that the shot could not be applied. The failure test sets the flag
    // and expects the notice about the download, with no file written.
    Task<bool> applyForExport(ShowcaseShot) override { co_return !offline; }
    // Fixed, whatever the flag says. Exports in these tests succeed with this status, so it is
    // applyForExport that decides here.
    ShowcaseSceneStatus status() const override { return ShowcaseSceneStatus::offline; }
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const override { return shot.renderState; }
    bool offline = false;
};

// One flat colour per frame: cheap to make and to encode.
class FlatFrames : public ShowcaseFrameRenderer {
  public:
    Task<QByteArray> renderFrame(ShowcaseRenderState, QSize size, ShowcaseQuality) override {
        // Runs before the frame's bytes exist, once for each frame asked for, so a test can count
        // frames or change something while one is under way.
        if (onFrame) onFrame();
        // Four bytes for each pixel: 1080 x 1920 gives 8,294,400 bytes. The width is widened to
        // qsizetype first, so the product is not computed in int.
        co_return QByteArray(qsizetype{size.width()} * size.height() * 4, static_cast<char>(200));
    }
    std::function<void()> onFrame;
};

// The live scene handed to the export command. It counts what the command asks of it and lets a
// test act during the icon wait, make the icon fail or take the driver away.
class FakeLive : public ShowcaseLiveScene {
  public:
    explicit FakeLive(std::shared_ptr<ShowcaseSceneDriver> driver) : _driver(std::move(driver)) {}
    ShowcaseSceneDriver* liveDriver() override { return _driver.get(); }
    // Returns a further owner, unlike liveDriver, whose raw pointer keeps nothing alive. A caller
    // that holds this result keeps the driver after dropDriver has let go of it.
    std::shared_ptr<ShowcaseSceneDriver> sharedDriver() override { return _driver; }
    void presentCurrent() override { ++presented; }
    void holdShots(bool) override {}
    Task<bool> currentIcon() override {
        ++iconWaits;
        // The hook runs before the failure is thrown, so a test can look at the export state
        // during the wait whether or not the icon then fails.
        if (duringIconWait) duringIconWait();
        // The text in iconFails is the reason that ends up in brackets in the user's notice.
        if (iconFails) throw ShowcaseIconUnavailable(*iconFails);
        co_return true;
    }
    std::optional<std::string> iconFails;
    int iconWaits = 0;
    std::function<void()> duringIconWait;
    // What a viewport that goes does to its driver.
    void dropDriver() {
        // Disposes of the driver even when someone else still owns it; the object itself lives
        // until its last owner lets go. The null check makes a second call harmless, which matters
        // because the fixture's destructor calls this again.
        if (_driver) _driver->dispose();
        _driver.reset();
    }
    // The tests expect exactly one call for each export that ran, after a failure as after a
    // success.
    int presented = 0;

  private:
    std::shared_ptr<ShowcaseSceneDriver> _driver;
};

// Holds one export's whole surroundings. The order of the members matters: the encoders are built
// on the messengers, the video service on an encoder and the driver on the renderer, so each has
// to be declared after what it refers to, and is destroyed before it.
struct Fixture {
    QTemporaryDir temp;
    BinaryMessenger host;
    BinaryMessenger logic;
    VideoEncoder hostEncoder{host};
    // The sending half of the pair: it speaks on logic, and hostEncoder answers on host once the
    // constructor has linked the two.
    NativeVideoEncoder encoder{logic};
    VideoExportService video{encoder};
    FlatScene scene;
    FlatFrames frames;
    ShowcaseRenderer renderer{std::make_unique<test::FakeShowcaseBackend>()};
    // The driver has an empty catalog, finds no asset and yields empty images. It is here to be
    // owned, dropped and disposed of; the frames come from scene and frames instead.
    FakeLive live{std::make_shared<ShowcaseSceneDriver>(
        [](ShowcaseCatalogEntry, QImage, ShowcaseScreenLook) -> Task<std::pair<QImage, QImage>> {
            co_return std::pair{QImage(), QImage()};
        },
        ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry>{}),
        [](std::string) -> Task<ShowcaseAssetResult> { co_return ShowcaseAssetResult::notFound(); },
        ShowcaseDriverSkyFetch{}, renderer)};
    // What the save dialog answers. Left empty, it stands for a cancelled dialog.
    std::optional<std::string> chosen;
    std::vector<std::string> asked;
    // What the design's filters say ran coarser than their pictures.
    std::vector<std::string> coarser;
    // What happens while the save dialog is open.
    std::function<void()> duringDialog;
    std::unique_ptr<ProviderContainer> providers;

    Fixture() {
        ShowcaseExportSeams seams;
        // One picker serves both kinds of export. It records the name, runs the hook and only then
        // reads chosen, so the hook may still change the answer.
        auto pick = [this](std::string name) -> Task<std::optional<std::string>> {
            asked.push_back(name);
            if (duringDialog) duringDialog();
            co_return chosen;
        };
        seams.pickVideoPath = pick;
        seams.pickFramePath = pick;
        // The driver passed in is not used: the exporter is built on the fixture's own scene,
        // frames and video service. Only the encoding at the end of the chain is real.
        seams.exporterFor = [this](ShowcaseSceneDriver&) {
            return std::make_shared<ShowcaseExporter>(scene, frames, video);
        };
        // Reads the list when asked, so a test can fill coarser after the fixture is built.
        seams.coarserFilters = [this] { return coarser; };
        providers = std::make_unique<ProviderContainer>(std::vector<Override>{
            showcaseExportSeamsProvider.overrideWithValue(seams),
            preferenceStoreProvider.overrideWithValue(
                std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())),
            showcaseStageProvider.overrideWithValue(std::optional<ShowcaseStage>(ShowcaseStage{}))});
        BinaryMessenger::link(host, logic);
        ShowcaseTimeline t;
        // The shortest clip: its 31 frames go through the real encoder as a long one's would.
        t.settings = t.settings.copyWith({.durationMs = 1000, .fps = 30, .aspect = ShowcaseAspect::portrait9x16});
        providers->notifier(appIconStudioProvider).setShowcase(t);
        // The controller is shared by the whole process, so notices from earlier tests are closed
        // here and each test counts its own from zero. The loop walks a copy, which closing a
        // notice does not disturb.
        for (const TessarynNotice& n : notices()) TessarynNoticeController::instance().close(n.id);
    }
    // The destructor's body runs before any member is destroyed, so the driver is disposed of
    // while the renderer it was given is still alive.
    ~Fixture() { live.dropDriver(); }

    // Changes the name alone: the brief is read from the state, copied with its first two
    // arguments left empty, and set again.
    void setName(const std::string& name) {
        AppIconBrief brief = providers->read(appIconStudioProvider).brief;
        brief = brief.copyWith(std::nullopt, std::nullopt, name);
        providers->notifier(appIconStudioProvider).setBrief(brief);
    }
    // Starts the command and returns once its task has finished, so a test can check results
    // straight away. The guard is an object whose death during the dialog must stop the export.
    void run(ShowcaseExportKind kind, QObject* guard = nullptr) {
        Task<void> task = runShowcaseExport(*providers, kind, &live, guard);
        settle(task);
    }
    // Only composes a path inside the temporary folder; a file appears there when an export writes
    // one.
    std::string path(const QString& name) const { return temp.filePath(name).toStdString(); }
    std::vector<TessarynNotice> notices() { return TessarynNoticeController::instance().notices(); }
};

// Describes the first stream of a file. The frames are decoded and counted, so a video that was
// cut short shows in nb_read_frames.
QJsonObject probe(const QString& file) {
    QProcess tool;
    tool.start("ffprobe", {"-v", "error", "-count_frames", "-show_streams", "-of", "json", file});
    tool.waitForFinished(60000);
    return QJsonDocument::fromJson(tool.readAllStandardOutput()).object()["streams"].toArray()[0].toObject();
}

TEST(ShowcaseExportNamesTest, BaseNamesAndTimeSuffixes) {
    EXPECT_EQ(showcaseExportBaseName("Acme"), "Acme showcase");
    // A name of nothing but white space counts as no name and gets the fallback.
    EXPECT_EQ(showcaseExportBaseName("  \t "), "App icon showcase");
    // The literal holds a slash and then two backslashes. The slash becomes one dash, the two
    // backslashes together become one as well, and the outer spaces go.
    EXPECT_EQ(showcaseExportBaseName(" a/b\\\\c "), "a-b-c showcase");
    // Milliseconds turn into seconds with two decimals: 1234 is 1.234 and reads 1.23s.
    EXPECT_EQ(showcaseTimeSuffix(1234), "1.23s");
    EXPECT_EQ(showcaseTimeSuffix(0), "0.00s");
    EXPECT_EQ(showcaseTimeSuffix(1005), "1.00s");  // the double 1.005 lies just below
}

TEST(ShowcaseExportActionsTest, AVideoOf31FramesIsWrittenAndAnnounced) {
    Fixture f;
    f.setName("Acme");
    f.chosen = f.path("Acme showcase.mp4");
    ShowcaseExportPill pill(*f.providers);
    std::vector<QString> messages;
    ProviderSubscription watch = f.providers->listen(showcaseExportProvider, [&](const ShowcaseExportState& state) {
        // Takes the text from the pill itself, so the checks below are on what the user reads
        // while the export runs.
        if (state.phase != ShowcaseExportPhase::idle) messages.push_back(pill.message());
    });
    // Playback is started on purpose, so that the check after the export shows that exporting
    // stopped it.
    f.providers->notifier(showcaseWorkspaceProvider).play();
    f.run(ShowcaseExportKind::video);

    EXPECT_FALSE(f.providers->read(showcaseWorkspaceProvider).playing);
    EXPECT_EQ(f.asked, std::vector<std::string>{"Acme showcase"});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Rendering frame 1 of 31");
    // The count has to reach the last frame and go no further: after frame 31 the text changes to
    // the finishing message instead of announcing frame 32.
    EXPECT_TRUE(std::find(messages.begin(), messages.end(), "Rendering frame 31 of 31") != messages.end());
    EXPECT_TRUE(std::find(messages.begin(), messages.end(), "Rendering frame 32 of 31") == messages.end());
    EXPECT_EQ(messages.back(), "Finishing video...");
    EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
    // Once the export is over the viewport is asked a single time to show its current scene again.
    EXPECT_EQ(f.live.presented, 1);

    const QJsonObject stream = probe(f.temp.filePath("Acme showcase.mp4"));
    EXPECT_EQ(stream["codec_name"].toString(), "h264");
    EXPECT_EQ(stream["width"].toInt(), 1080);
    EXPECT_EQ(stream["height"].toInt(), 1920);
    EXPECT_EQ(stream["nb_read_frames"].toString(), "31");
    EXPECT_EQ(stream["r_frame_rate"].toString(), "30/1");

    // Fatal, because the lines below index the list; the same holds for the optional action that
    // is dereferenced after it.
    ASSERT_EQ(f.notices().size(), 1u);
    EXPECT_EQ(f.notices()[0].message, "Saved \"Acme showcase.mp4\"");
    EXPECT_EQ(f.notices()[0].kind, NoticeKind::success);
    ASSERT_TRUE(f.notices()[0].action);
    EXPECT_EQ(f.notices()[0].action->label, "Show");
}

// A filter that ran coarser than its picture is told under the saved notice, in the render tool's
// words and in the layers' order: never silently.
TEST(ShowcaseExportActionsTest, ASavedExportSaysWhichFiltersRanCoarser) {
    Fixture f;
    f.setName("Acme");
    f.chosen = f.path("Acme still.png");
    f.coarser = {
        "Layer a: Oil Paint ran at 1/2 of the resolution of its 7000 x 7000 picture: its values cost more "
        "than a filter run may take",
        "Layer b: Median ran at 1/3 of the resolution of its 9000 x 9000 picture: its values cost more than "
        "a filter run may take"};
    f.run(ShowcaseExportKind::frame);
    ASSERT_TRUE(QFile::exists(f.temp.filePath("Acme still.png")));
    ASSERT_EQ(f.notices().size(), 3u);
    EXPECT_EQ(f.notices()[0].message, "Saved \"Acme still.png\"");
    // The saved notice comes first, so filter i is found at i + 1; each one gets its own warning
    // with its text unchanged.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(f.notices()[i + 1].message.toStdString(), f.coarser[i]);
        EXPECT_EQ(f.notices()[i + 1].kind, NoticeKind::warning);
    }
}

// The window behind the notices, in the theme's own background.
class ThemedWindow : public QWidget {
  public:
    explicit ThemedWindow(ProviderContainer& providers) : _providers(providers) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        // The palette is read at each painting, so the picture taken after a change of theme has
        // the new background.
        QPainter(this).fillRect(rect(), QColor::fromRgba(_providers.read(tessarynPaletteProvider).background));
    }

  private:
    ProviderContainer& _providers;
};

// The notices a saved export with a coarser filter leaves over the window and its open export
// panel, in a dark and a pale theme: every sentence shown whole, and the panel, rebuilt in each
// theme, whole too.
TEST(ShowcaseExportActionsTest, TheCoarserFilterNoticesReadWholeInADarkAndAPaleTheme) {
    // The test measures whether text fits its card, so the application's fonts have to be loaded
    // before any widget lays text out.
    loadAppFonts(QDir(test::assetsDir()).filePath("fonts"));
    Fixture f;
    f.setName("Acme");
    f.chosen = f.path("Acme still.png");
    f.coarser = {
        "Layer 3f9c2a: Oil Paint ran at 1/2 of the resolution of its 6144 x 6144 picture: its values cost "
        "more than a filter run may take"};
    ThemedWindow window(*f.providers);
    window.resize(960, 620);
    OverlayHost* overlay = OverlayHost::install(&window);
    // The panel is a child of a window that also lives on the stack. Declared later, it is
    // destroyed first and leaves its parent before the window would try to delete it.
    ShowcaseExportPanel panel(*f.providers, {}, {}, &window);
    panel.move(window.width() - ShowcaseExportPanel::panelWidth - 16, 190);
    TessarynNoticeHost notices(*overlay, *f.providers);
    window.show();
    f.run(ShowcaseExportKind::frame);
    // Taken once before any theme is set; the panel's height in both themes is compared with this
    // one value.
    const int panelHeight = panel.height();
    ASSERT_GT(panelHeight, 0);
    for (const AppThemeId theme : {AppThemeId::dark, AppThemeId::paleSlate}) {
        f.providers->notifier(appThemeProvider).setTheme(theme);
        // Two cards are expected: the saved notice and one warning for the single coarser filter.
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.shownIds().size() == 2; }, 5000));
        QTest::qWait(400);  // the cards' entrance
        EXPECT_EQ(panel.height(), panelHeight) << "the open panel, rebuilt in the theme, keeps its content";
        for (const TessarynNotice& notice : f.notices()) {
            TessarynNoticeCard* card = notices.card(notice.id);
            ASSERT_NE(card, nullptr);
            // shownText is what the card really displays, so it equals the message only when
            // nothing was cut off.
            EXPECT_EQ(card->messageText()->shownText(), notice.message) << "cut in " << int(theme);
        }
        test::keepForLook(window.grab().toImage(), theme == AppThemeId::dark ? "showcase_export_coarser_dark"
                                                                             : "showcase_export_coarser_pale_slate");
    }
}

TEST(ShowcaseExportActionsTest, FrameNamesCarryThePlayheadAndBlankNamesFallBack) {
    Fixture f;
    f.setName("Acme");
    // The playhead at 1234 ms has to appear as 1.23s in the name suggested for a frame.
    f.providers->notifier(showcaseWorkspaceProvider).advanceTo(1234);
    f.run(ShowcaseExportKind::frame);  // cancelled dialog: nothing else happens
    f.setName("  ");
    f.providers->notifier(showcaseWorkspaceProvider).advanceTo(0);
    f.run(ShowcaseExportKind::frame);
    // A video covers the whole clip, so its suggested name carries no time, unlike that of the
    // frame before it.
    f.run(ShowcaseExportKind::video);
    EXPECT_EQ(f.asked,
              (std::vector<std::string>{"Acme showcase 1.23s", "App icon showcase 0.00s", "App icon showcase"}));
    // chosen was never set, so all three dialogs were cancelled; that leaves no notice, not even
    // one about cancelling, and the state stays idle.
    EXPECT_TRUE(f.notices().empty());
    EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
}

TEST(ShowcaseExportActionsTest, FailuresEndInTheirNoticeAndLeaveNoFile) {
    struct Case {
        bool offline;
        std::string path;
        QString notice;
    };
    QTemporaryDir temp;
    // The first case fails in the encoder, which cannot begin a file in a folder that does not
    // exist; the second fails in the scene, before the path could be at fault.
    const Case cases[] = {
        {false, "/nonexistent-folder/clip.mp4", "Video export failed (BEGIN_FAILED) - please try again."},
        {true, temp.filePath("offline.mp4").toStdString(),
         "The 3D scene could not be downloaded. Check your connection."},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Set so that the single notice expected below also shows that filter warnings come only
        // with a saved export, not with a failed one.
        f.coarser = {"Layer photo: Oil Paint ran at 1/2 of the resolution of its 5000 x 4000 picture"};
        f.scene.offline = c.offline;
        f.chosen = c.path;
        f.run(ShowcaseExportKind::video);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.path))) << c.path;
        ASSERT_EQ(f.notices().size(), 1u) << c.path;
        EXPECT_EQ(f.notices()[0].message, c.notice);
        EXPECT_EQ(f.notices()[0].kind, NoticeKind::error);
        EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
        // The viewport is given its picture back after a failure too.
        EXPECT_EQ(f.live.presented, 1);
    }
}

// An export starts from the design as it is now: it waits for the current icon, and one that
// cannot be drawn ends the export before its first frame with the reason.
TEST(ShowcaseExportActionsTest, AnExportWaitsForTheCurrentIconAndSaysWhyItCannotBeDrawn) {
    for (const ShowcaseExportKind kind : {ShowcaseExportKind::frame, ShowcaseExportKind::video}) {
        Fixture f;
        int frames = 0;
        // Counts the frames asked of the renderer; the count must stay at zero, since the icon
        // fails before any drawing begins.
        f.frames.onFrame = [&frames] { ++frames; };
        f.live.iconFails = "Flatten needs a canvas with a positive size";
        f.chosen = f.path(kind == ShowcaseExportKind::frame ? "still.png" : "clip.mp4");
        f.run(kind);
        // One wait for each export: a failed icon is not tried again.
        EXPECT_EQ(f.live.iconWaits, 1);
        EXPECT_EQ(frames, 0) << "no frame of another design";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(*f.chosen)));
        ASSERT_EQ(f.notices().size(), 1u);
        EXPECT_EQ(f.notices()[0].message,
                  "The icon of the design could not be drawn (Flatten needs a canvas with a positive size).");
        EXPECT_EQ(f.notices()[0].kind, NoticeKind::error);
        EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
    }
}

// The export is under way from the moment its file is chosen: while it waits for the icon, an
// agent's render (which begins in the same export state) is refused, as later during its frames,
// and an icon that cannot be drawn leaves the state idle again.
TEST(ShowcaseExportActionsTest, AnExportHoldsTheExportStateWhileItWaitsForTheIcon) {
    for (const bool iconFails : {false, true}) {
        Fixture f;
        if (iconFails) f.live.iconFails = "it was not drawn within 60 s";
        f.chosen = f.path("waiting.mp4");
        // Stays empty if the hook never runs, so the comparison below would fail instead of
        // passing by chance.
        std::optional<ShowcaseExportPhase> phase;
        VideoExportCancelTokenPtr another;
        f.live.duringIconWait = [&] {
            phase = f.providers->read(showcaseExportProvider).phase;
            // Tries to begin a second export from inside the first one's wait. An empty token is
            // the refusal.
            another = f.providers->notifier(showcaseExportProvider).begin(ShowcaseExportKind::frame, 1);
        };
        f.run(ShowcaseExportKind::video);
        EXPECT_EQ(phase, ShowcaseExportPhase::rendering);
        EXPECT_FALSE(another) << "a second export is refused while the first waits for its icon";
        // The file exists exactly when the icon did not fail: the refused request has not
        // disturbed the first export.
        EXPECT_EQ(QFile::exists(f.temp.filePath("waiting.mp4")), !iconFails);
        EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
    }
}

TEST(ShowcaseExportActionsTest, ACancelledVideoSaysSoAndAnExportIsNotStartedTwice) {
    Fixture f;
    f.chosen = f.path("c.mp4");
    ProviderSubscription watch = f.providers->listen(showcaseExportProvider, [&](const ShowcaseExportState& state) {
        // Cancels once three frames are done. Cancelling may report a new state with the same
        // count, and the check on cancelling keeps this listener from cancelling again in answer
        // to it.
        if (state.done == 3 && !state.cancelling) f.providers->notifier(showcaseExportProvider).cancel();
    });
    f.run(ShowcaseExportKind::video);
    // The frames already encoded are not left behind as a partial file.
    EXPECT_FALSE(QFile::exists(f.temp.filePath("c.mp4")));
    ASSERT_EQ(f.notices().size(), 1u);
    EXPECT_EQ(f.notices()[0].message, "Export cancelled");

    // While one runs, a second request is turned away before its dialog.
    f.asked.clear();
    // Takes the export state directly, with no export behind it and nothing to finish it, so the
    // request below finds it busy for certain.
    ASSERT_TRUE(f.providers->notifier(showcaseExportProvider).begin(ShowcaseExportKind::video, 10));
    f.run(ShowcaseExportKind::frame);
    EXPECT_TRUE(f.asked.empty());
}

TEST(ShowcaseExportActionsTest, AViewportThatGoesWhileTheSaveDialogIsOpenStartsNoExport) {
    Fixture f;
    f.chosen = f.path("late.mp4");
    // A plain object plays the viewport, since the command is given its guard as a QObject.
    auto viewport = std::make_unique<QObject>();
    // The guard dies while the dialog is still open, so the command holds a chosen path but no
    // viewport by the time the dialog answers.
    f.duringDialog = [&viewport] { viewport.reset(); };
    bool began = false;
    ProviderSubscription watch = f.providers->listen(showcaseExportProvider, [&](const ShowcaseExportState& state) {
        if (state.phase != ShowcaseExportPhase::idle) began = true;
    });
    f.run(ShowcaseExportKind::video, viewport.get());
    // Shows that the dialog did open, so the export was stopped after it and not turned away
    // beforehand.
    EXPECT_EQ(f.asked.size(), 1u);
    EXPECT_FALSE(began) << "nothing was rendered through a driver whose viewport has gone";
    EXPECT_FALSE(QFile::exists(f.temp.filePath("late.mp4")));
    EXPECT_TRUE(f.notices().empty());
    EXPECT_EQ(f.providers->read(showcaseExportProvider).phase, ShowcaseExportPhase::idle);
}

TEST(ShowcaseExportActionsTest, TheExportHoldsItsDriverWhenTheViewportLetsGoOfItMidway) {
    Fixture f;
    f.chosen = f.path("held.mp4");
    // A weak pointer watches the driver without owning it; the shared pointer it is made from ends
    // with this statement. A shared one kept here would hold the driver alive and prove nothing.
    std::weak_ptr<ShowcaseSceneDriver> driver = f.live.sharedDriver();
    int frames = 0;
    bool heldThroughout = true;
    f.frames.onFrame = [&] {
        // The viewport goes once the first frame is under way; the rest are drawn all the same.
        if (++frames == 1) f.live.dropDriver();
        // Checked at each frame and kept as a running result, so a single frame without a living
        // driver is enough to fail the test.
        heldThroughout = heldThroughout && !driver.expired();
    };
    f.run(ShowcaseExportKind::video);
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(heldThroughout) << "the exporter's driver stayed alive for every frame";
    // The live scene let go at the first frame, so the export was the last owner; an owner left
    // over afterwards would show here.
    EXPECT_TRUE(driver.expired()) << "and was let go once the export ended";
    EXPECT_EQ(probe(f.temp.filePath("held.mp4"))["nb_read_frames"].toString(), "31");
}

}  // namespace
}  // namespace vd
