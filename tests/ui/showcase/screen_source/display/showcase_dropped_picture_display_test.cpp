// A picture dropped on the viewport, and a video put on the screen, reach the rendered frame: the
// device's screen turns their colour where the home screen was.
#include "support/showcase_display_fixture.h"

#include "framework/channels/binary_messenger.h"
#include "framework/providers/provider_container.h"
#include "runner/services/video_decoder.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "framework/storage/app_data_directory.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/edit_scope/showcase_starter_seeding.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen_source/showcase_viewport_drop.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

namespace vd {
namespace {

// Renders the providers' current shot once and returns it as an image. A null image stands for any
// failure: no lease, no shot, a scene that did not apply, or a buffer of the wrong size.
Task<QImage> renderNow(ProviderContainer& providers, QSize size) {
    std::optional<ShowcaseSceneLease> lease = co_await showcaseSceneLease(providers);
    if (!lease) co_return QImage();
    const std::optional<ShowcaseShot> shot = providers.read(showcaseShotProvider);
    QImage image;
    // The scene has to be applied before the frame is drawn, as the frame shows what the driver
    // last put in place.
    if (shot && co_await lease->driver->applyScene(*shot, true)) {
        const QByteArray pixels =
            co_await ShowcaseRenderer::instance().renderFrame(lease->driver->stateFor(*shot), size);
        // Four bytes a pixel: 480 by 270 needs 518400 bytes, and a shorter buffer would be read
        // past its end. QImage only wraps the bytes it is given, so the deep copy is what lets the
        // picture outlive `pixels`.
        if (pixels.size() == size.width() * size.height() * 4)
            image = QImage(reinterpret_cast<const uchar*>(pixels.constData()), size.width(), size.height(),
                           QImage::Format_RGBA8888)
                        .copy();
    }
    // Reached after a failed apply or render too, so the lease is given back before the caller
    // goes on.
    lease->release();
    co_return image;
}

// Counts pixels that are clearly green. The fill used by these tests, (20, 220, 40), passes with
// room to spare, so lighting may shift it somewhat and it still counts.
int strongGreen(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 90 && c.blue() < 90) ++count;
        }
    return count;
}

// Renders the seeded scene, drops a green picture on the viewport and renders again; the growth in
// green pixels shows that the drop reached the frame.
TEST(ShowcaseDroppedPictureDisplayTest, APictureDroppedOnThePhoneShowsInTheRenderedFrame) {
    QTemporaryDir temp;
    const std::filesystem::path data = temp.path().toStdString();
    // The suppliers are static state, so they are pointed at the temporary folder before anything
    // else here is set up, and each lambda keeps its own copy of the path.
    AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
    std::filesystem::create_directories(data / "showcase");
    ProviderContainer providers(localShowcaseAssetOverrides());
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    providers.notifier(showcaseWorkspaceProvider).open("session");
    // Seeding gives the project a showcase, without which there would be no shot to render.
    ASSERT_TRUE(QCoro::waitFor(seedShowcaseIfNeeded(providers, &edits, [] { return true; })));
    ASSERT_TRUE(std::holds_alternative<ShowcaseAvailable>(QCoro::waitFor(ShowcaseRenderer::instance().probe())));
    QWidget host;
    // The edit scope and the drop both hang under `host`, which is declared after the history and
    // the providers and so is destroyed before them.
    new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
    auto* drop = new ShowcaseViewportDrop(providers, new QWidget, &host);

    const QSize size(480, 270);
    // The baseline has to be rendered before the drop, since the home screen may hold green of its
    // own.
    const QImage before = QCoro::waitFor(renderNow(providers, size));
    ASSERT_FALSE(before.isNull());

    const QString picture = temp.filePath(QStringLiteral("screen.png"));
    QImage green(600, 1300, QImage::Format_RGB32);
    green.fill(QColor(20, 220, 40));
    ASSERT_TRUE(green.save(picture));
    (void)applyShowcaseViewportDrop(providers, drop, {picture.toStdString()});
    // The edit is awaited with the event loop running, as the drop need not have finished when the
    // call returns. Exactly one undo entry means the whole drop can be taken back in one step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return history.undoStack().size() == 1; }, 2000));
    ASSERT_EQ(history.undoStack().back().command->label(), "Screen");

    const QImage after = QCoro::waitFor(renderNow(providers, size));
    ASSERT_FALSE(after.isNull());
    // The pictures are written only when VD_RENDER_DIR is set, for looking at by eye; the test
    // does not depend on them.
    if (const QByteArray out = qgetenv("VD_RENDER_DIR"); !out.isEmpty()) {
        before.save(QString::fromUtf8(out) + QStringLiteral("/render_home_screen.png"));
        after.save(QString::fromUtf8(out) + QStringLiteral("/render_dropped_picture.png"));
    }
    const int greenBefore = strongGreen(before);
    const int greenAfter = strongGreen(after);
    std::printf("strongly green pixels: home screen %d, dropped picture %d\n", greenBefore, greenAfter);
    // The margin of 500 is about 0.4 % of the frame's 129600 pixels: small enough for a phone that
    // fills only part of the picture, yet above a few stray pixels.
    EXPECT_GT(greenAfter, greenBefore + 500);
    AppDataDirectory::setSuppliers({}, {});
}

// Encodes a plain green clip, sets it as the screen source and compares renders as the picture
// test does, with a decoder answering over messengers.
TEST(ShowcaseDroppedPictureDisplayTest, AVideoOnTheScreenIsDecodedByTheHostAndRendered) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    QTemporaryDir temp;
    const QString clip = temp.filePath(QStringLiteral("screen.mp4"));
    QProcess encode;
    // Two seconds of one colour at 30 frames a second, so whichever frame is shown looks the same.
    // 0x14DC28 is (20, 220, 40), the green of the picture test.
    encode.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                          QStringLiteral("-i"), QStringLiteral("color=c=0x14DC28:s=320x640:d=2:r=30"),
                          QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), clip});
    ASSERT_TRUE(encode.waitForFinished(60000) && encode.exitCode() == 0) << encode.readAllStandardError().toStdString();

    const std::filesystem::path data = temp.path().toStdString();
    AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
    std::filesystem::create_directories(data / "showcase");
    // The host's decoder, reached over a linked pair of messengers as the window does.
    BinaryMessenger app;
    // Both messengers and the decoder are declared before the providers, which keep a pointer to
    // `app`, and therefore outlive them.
    BinaryMessenger hostSide;
    BinaryMessenger::link(app, hostSide);
    VideoDecoder decoder(hostSide);
    std::vector<Override> overrides = localShowcaseAssetOverrides();
    // Has to be added before the list is moved into the container on the next line.
    overrides.push_back(showcaseHostMessengerProvider.overrideWithValue(&app));
    ProviderContainer providers(std::move(overrides));
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    providers.notifier(showcaseWorkspaceProvider).open("session");
    ASSERT_TRUE(QCoro::waitFor(seedShowcaseIfNeeded(providers, &edits, [] { return true; })));
    ASSERT_TRUE(std::holds_alternative<ShowcaseAvailable>(QCoro::waitFor(ShowcaseRenderer::instance().probe())));

    const QSize size(480, 270);
    const QImage before = QCoro::waitFor(renderNow(providers, size));
    ASSERT_FALSE(before.isNull());
    // Works on a copy of the timeline and sets it back whole on the controller, so this test needs
    // no edit scope, drop widget or undo history.
    ShowcaseTimeline withVideo = *studio.state().showcase;
    withVideo.settings.screen = VideoScreen{clip.toStdString()};
    studio.setShowcase(withVideo);
    const QImage after = QCoro::waitFor(renderNow(providers, size));
    ASSERT_FALSE(after.isNull());
    if (const QByteArray out = qgetenv("VD_RENDER_DIR"); !out.isEmpty())
        after.save(QString::fromUtf8(out) + QStringLiteral("/render_video_screen.png"));
    const int greenBefore = strongGreen(before);
    const int greenAfter = strongGreen(after);
    std::printf("strongly green pixels: home screen %d, video screen %d\n", greenBefore, greenAfter);
    EXPECT_GT(greenAfter, greenBefore + 500);
    AppDataDirectory::setSuppliers({}, {});
}

}  // namespace
}  // namespace vd
