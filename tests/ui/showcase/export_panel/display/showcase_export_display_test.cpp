// The whole road on the real 3D renderer: the screen with its timeline and export panel, then a
// video rendered frame by frame and written by the host's encoder, judged by ffprobe. One second
// shows every frame reaching the encoder in order; the full-length export is measured by the
// export benchmark.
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
#include "ui/showcase/screen/showcase_screen.h"
#include "ui/showcase/screen/showcase_standalone_host.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_buttons.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace vd {
namespace {

QImage paintedIcon(int size) {
    // A new QImage of this size holds undefined pixels; the opaque gradient fill below covers the
    // whole rectangle, so none of them remain.
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&icon);
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(0xFF, 0x8A, 0x1F));
    gradient.setColorAt(1, QColor(0xE0, 0x30, 0x50));
    painter.fillRect(icon.rect(), gradient);
    return icon;
}

void press(QWidget* widget) {
    // A fatal assertion in a helper returns from the helper only: the click is skipped, but the
    // calling test runs on and meets the failure at its next wait.
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

TEST(ShowcaseExportDisplayTest, TheScreenExportsAVideoThroughTheRealEncoder) {
    QTemporaryDir temp;
    const std::string output = temp.filePath("Acme showcase.mp4").toStdString();
    BinaryMessenger host;
    BinaryMessenger logic;
    // The two messengers stand for the two ends of the channel: the encoder listens on host, the
    // exporter made below sends on logic, and the link carries its frames across.
    BinaryMessenger::link(host, logic);
    VideoEncoder encoder{host};

    std::vector<Override> overrides = showcaseDisplayOverrides(paintedIcon);
    std::vector<std::string> asked;
    ShowcaseExportSeams seams;
    // Answers at once in place of a dialog. The suggested name is recorded so that the test can
    // check it; the path returned is the one in the temporary folder, whatever was suggested.
    seams.pickVideoPath = [&asked, output](std::string name) -> Task<std::optional<std::string>> {
        asked.push_back(name);
        co_return output;
    };
    // No path means a cancelled dialog; this test saves only a video.
    seams.pickFramePath = [](std::string) -> Task<std::optional<std::string>> { co_return std::nullopt; };
    seams.exporterFor = [&logic](ShowcaseSceneDriver& driver) { return makeShowcaseExporter(driver, &logic); };
    overrides.push_back(showcaseExportSeamsProvider.overrideWithValue(seams));
    // 1080p without enhanced anti-aliasing (the defaults), whatever the user's settings hold.
    overrides.push_back(preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())));
    // The container takes its overrides on construction, so the list has to be complete here. The
    // edits and the window are declared after it and are therefore destroyed before it.
    ProviderContainer providers(overrides);

    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    ShowcaseStandaloneHost window(providers, CommandContext{.appIconStudio = &edits},
                                  [] { return new QLabel(QStringLiteral("Acme launch")); });
    // The application's window carries the overlay that popovers and dialogs open in.
    OverlayHost::install(&window);
    window.resize(1280, 800);
    window.show();
    providers.notifier(showcaseWorkspaceProvider).open("session");
    // Opening a session fills the studio state later, and the viewport later still, so each is
    // waited for before it is dereferenced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.state().showcase.has_value(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() && window.screen()->viewport(); }, 20000));
    ShowcaseViewport* viewport = window.screen()->viewport();
    // Waits for both a texture to show and a scene that is ready, so the edits and the export
    // start on a loaded scene. The limit is long because the real renderer does the work.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return viewport->textureId().has_value() && viewport->status() == ShowcaseSceneStatus::ready; }, 60000));

    // A 1 s, 30 fps, 9:16 Showcase with a few lens and device keys, named Acme.
    ShowcaseTimeline showcase = *studio.state().showcase;
    ShowcaseSettings settings = showcase.settings;
    // Both ends of the clip are rendered: 1000 ms at 30 fps is 30 steps and so 31 frames, the
    // count expected from the pill and from ffprobe.
    settings.durationMs = 1000;
    settings.fps = 30;
    settings.aspect = ShowcaseAspect::portrait9x16;
    showcase = showcaseWithSettings(showcase, settings);
    // Each edit returns a new timeline, which is fed into the next one; the studio sees nothing
    // until setShowcase publishes the finished result.
    for (int64_t t : {0, 250, 500, 750})
        showcase = showcaseWriteTrackValue(showcase, ShowcaseTrackId::lens, t, ShowcaseLensKey{});
    // Addresses the lens key at 250 ms, so it has to follow the loop that writes that key.
    showcase = showcaseSetEasing(showcase, ShowcaseTrackId::lens, 250, ShowcaseEasing::hold());
    for (int64_t t : {0, 400, 1000})
        showcase = showcaseWriteTrackValue(showcase, ShowcaseTrackId::device, t, ShowcasePoseKey{});
    studio.setShowcase(showcase);
    studio.setBrief(studio.state().brief.copyWith(std::nullopt, std::nullopt, std::string("Acme")));
    // Selects the lens key written at 500 ms, while the playhead goes to 400 ms: the panel's frame
    // line must follow the playhead, not the selection.
    providers.notifier(showcaseWorkspaceProvider).select({ShowcaseTrackId::lens, 500});
    providers.notifier(showcaseWorkspaceProvider).seek(400, showcase);
    QTest::qWait(2500);

    press(window.screen()->findChild<QWidget*>(QStringLiteral("showcase-export")));
    ShowcaseExportPanel* panel = nullptr;
    // The search starts at the window because the panel opens in its overlay, not inside the
    // screen. The condition also stores the pointer that the checks below use.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (panel = window.findChild<ShowcaseExportPanel*>()) && panel->isVisible(); }, 5000));
    EXPECT_EQ(panel->summary(), QString::fromUtf8("1.0 s · 30 fps · 1080 x 1920"));
    EXPECT_EQ(panel->frameLine(), "Frame at 0.40 s");
    QTest::qWait(500);
    saveShowcaseScreenshot(window, "showcase_timeline_export_panel.png");

    std::vector<QString> messages;
    auto* pill = window.screen()->findChild<ShowcaseExportPill*>();
    ASSERT_NE(pill, nullptr);
    bool savedPill = false;
    // Gathers the pill's text for each state that is not idle. The picture is taken at 15 of 31
    // frames, about halfway, and the flag keeps a repeated state with the same count from taking
    // it again.
    ProviderSubscription watch = providers.listen(showcaseExportProvider, [&](const ShowcaseExportState& state) {
        if (state.phase == ShowcaseExportPhase::idle) return;
        messages.push_back(ShowcaseExportPill::messageFor(state));
        if (!savedPill && state.done == 15) {
            savedPill = true;
            saveShowcaseScreenshot(window, "showcase_export_pill.png");
        }
    });
    press(panel->findChild<QWidget*>(QStringLiteral("showcase-export-video")));
    // The state is idle before the export as well as after it, so waiting for idle alone could
    // succeed before anything had started.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return providers.read(showcaseExportProvider).phase == ShowcaseExportPhase::idle; }, 600000));

    EXPECT_EQ(asked, std::vector<std::string>{"Acme showcase"});
    // The message counts from one, so the first of 31 frames reads 1. The loop below checks that
    // the count never runs one past the end once the last frame is done.
    EXPECT_EQ(messages.front(), "Rendering frame 1 of 31");
    for (const QString& message : messages) EXPECT_NE(message, "Rendering frame 32 of 31");
    QProcess probe;
    // With -count_frames ffprobe decodes the stream and counts what it reads, so nb_read_frames
    // reports real frames and not a number from the file's header.
    probe.start("ffprobe",
                {"-v", "error", "-count_frames", "-show_streams", "-of", "json", QString::fromStdString(output)});
    probe.waitForFinished(120000);
    const QByteArray json = probe.readAllStandardOutput();
    std::printf("ffprobe: %s\n", json.constData());
    const QJsonObject stream = QJsonDocument::fromJson(json).object()["streams"].toArray()[0].toObject();
    EXPECT_EQ(stream["codec_name"].toString(), "h264");
    EXPECT_EQ(stream["width"].toInt(), 1080);
    EXPECT_EQ(stream["height"].toInt(), 1920);
    // ffprobe writes this count and the frame rate as JSON strings but the width and height as
    // numbers, hence the different conversions.
    EXPECT_EQ(stream["nb_read_frames"].toString(), "31");
    EXPECT_EQ(stream["r_frame_rate"].toString(), "30/1");
    // The temporary folder is deleted when the test ends; the video outlives it only when this
    // variable names a folder to copy it to.
    const QString copy = qEnvironmentVariable("VD_SHOWCASE_SCREENSHOT_DIR");
    if (!copy.isEmpty()) QFile::copy(QString::fromStdString(output), copy + QStringLiteral("/showcase_export.mp4"));
}

}  // namespace
}  // namespace vd
