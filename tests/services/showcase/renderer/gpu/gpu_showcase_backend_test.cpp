#include "services/showcase/renderer/gpu_showcase_backend.h"
#include "fake_showcase_backend_fixture.h"
#include "phone_glb_fixture.h"
#include "services/showcase/renderer/showcase_viewer.h"
#include "support/test_paths.h"

#include <filament/View.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vd {
namespace {

using test::settle;

ShowcaseRenderState phoneShot() {
    ShowcaseRenderState state;
    state.camera.position = {0.12, 0.06, 0.42};
    state.camera.target = {0.0, 0.0, 0.0};
    state.camera.focalLengthMm = 50;
    state.lens.dofScale = 0;  // sharp: the reference compares edges
    return state;
}

void runUntilIdle(const GpuShowcaseBackend& backend, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop events;
    // The frame the GL thread was drawing as the loop went idle lands after it.
    while ((backend.rendering() || backend.liveFrameOnItsWay()) && clock.elapsed() < limitMs)
        events.processEvents(QEventLoop::AllEvents, 20);
}

// Mean absolute difference per channel, and the worst 16x16 block's mean: corrupt frames show
// as whole 64x64 tiles of garbage, which the block figure catches even when the mean is small.
struct Difference {
    double mean = 0;
    double worstBlock = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    Difference d;
    double total = 0;
    constexpr int kBlock = 16;
    for (int by = 0; by < x.height(); by += kBlock) {
        for (int bx = 0; bx < x.width(); bx += kBlock) {
            double block = 0;
            int count = 0;
            for (int yy = by; yy < std::min(by + kBlock, x.height()); ++yy) {
                const uchar* p = x.constScanLine(yy);
                const uchar* q = y.constScanLine(yy);
                for (int xx = bx * 4; xx < std::min(bx + kBlock, x.width()) * 4; ++xx) {
                    block += std::abs(int(p[xx]) - int(q[xx]));
                    ++count;
                }
            }
            total += block;
            d.worstBlock = std::max(d.worstBlock, block / count);
        }
    }
    d.mean = total / (double(x.width()) * x.height() * 4);
    return d;
}

class GpuShowcaseBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!showcaseDisplayAvailable()) GTEST_SKIP() << "needs an X display";
    }
};

TEST_F(GpuShowcaseBackendTest, LiveLoopDrawsSettlesAndMatchesTheReference) {
    GpuShowcaseBackend backend;
    Task<ShowcaseRendererAvailability> probe = backend.probe();
    ASSERT_EQ(settle(probe), ShowcaseRendererAvailability(ShowcaseAvailable{}));
    // Without MSAA, post-processing on Mesa's software GL draws corrupt tiles on some scenes.
    EXPECT_EQ(backend.viewerForTesting()->view().getSampleCount(), 2);

    Task<int> attach = backend.attachTexture(QSizeF(319.5, 240));
    const int id = settle(attach);
    Task<void> device = backend.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()});
    settle(device);
    Task<void> backdrop = backend.loadBackdrop({.id = "wall", .modelBytes = test::backdropGlb()});
    settle(backdrop);
    Task<void> color = backend.setBackdrop(0xFF9AA0AAu);
    settle(color);
    Task<void> apply = backend.apply(phoneShot());
    settle(apply);
    QElapsedTimer sinceChange;
    sinceChange.start();
    Task<void> live = backend.renderLive();
    settle(live);
    EXPECT_GE(backend.frameCount(), 1);

    // The loop stops once more than five frames were drawn after the change, or five seconds
    // passed, whichever a machine of any speed reaches first.
    runUntilIdle(backend, 60000);
    EXPECT_FALSE(backend.rendering());
    const int64_t settled = backend.frameCount();
    EXPECT_TRUE(settled >= 6 || sinceChange.elapsed() >= 5000)
        << settled << " frames in " << sinceChange.elapsed() << " ms";
    QImage image = backend.liveImage();
    ASSERT_EQ(image.size(), QSize(320, 240));

    // An unchanged scene draws nothing.
    QEventLoop events;
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 300) events.processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(backend.frameCount(), settled);

    const QString reference = test::sourcePath(VD_TEST_SOURCE_DIR "/reference/phone_live.png");
    const QString actual = QDir::temp().filePath(QStringLiteral("showcase_phone_live_actual.png"));
    QImage expected(reference);
    if (expected.isNull()) {
        image.save(actual);
        FAIL() << "no reference picture; this run's is at " << actual.toStdString();
    }
    const Difference d = compare(image, expected);
    if (d.mean > 1.5 || d.worstBlock > 12) image.save(actual);
    EXPECT_LE(d.mean, 1.5) << "actual picture at " << actual.toStdString();
    EXPECT_LE(d.worstBlock, 12.0) << "actual picture at " << actual.toStdString();

    // Same pixel size: same texture, nothing drawn. A new size: a new texture.
    Task<int> same = backend.resizeTexture(QSizeF(320, 239.2));
    EXPECT_EQ(settle(same), id);
    EXPECT_FALSE(backend.rendering());
    Task<int> bigger = backend.resizeTexture(QSizeF(400, 300));
    EXPECT_NE(settle(bigger), id);
    EXPECT_EQ(backend.liveImage().size(), QSize(400, 300));

    backend.setLivePaused(true);
    EXPECT_FALSE(backend.rendering());
    Task<QByteArray> frame = backend.renderFrame(phoneShot(), QSize(64, 48));
    const QByteArray rgba = settle(frame);
    ASSERT_EQ(rgba.size(), 64 * 48 * 4);
    for (int i = 3; i < rgba.size(); i += 4) ASSERT_EQ(uchar(rgba[i]), 255);
    backend.setLivePaused(false);
    EXPECT_TRUE(backend.rendering());

    Task<void> release = backend.releaseDocumentResources();
    settle(release);
    Task<void> dispose = backend.dispose();
    settle(dispose);
    Task<void> after = backend.apply(phoneShot());
    try {
        settle(after);
        ADD_FAILURE() << "apply after dispose succeeded";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Showcase backend not started");
    }
}

TEST_F(GpuShowcaseBackendTest, LiveFramesReuseFreeBuffersButNeverOneStillHeld) {
    GpuShowcaseBackend backend;
    Task<ShowcaseRendererAvailability> probe = backend.probe();
    settle(probe);
    Task<int> attach = backend.attachTexture(QSizeF(32, 24));
    settle(attach);
    backend.stopFrameLoop();
    ShowcaseViewer& viewer = *backend.viewerForTesting();
    auto paint = [&](uint32_t color) {
        Task<void> backdrop = backend.setBackdrop(color);
        settle(backdrop);
        return viewer.renderLive();
    };
    const QImage held = paint(0xFFFF0000u);
    const QImage heldCopy = held.copy();
    const uchar* droppedBits = nullptr;
    {
        const QImage dropped = paint(0xFF00FF00u);
        droppedBits = dropped.constBits();
    }
    const QImage next = paint(0xFF0000FFu);
    EXPECT_EQ(next.constBits(), droppedBits);  // the buffer no one held is written again
    EXPECT_EQ(held, heldCopy);                 // the one still held is not
    const QImage last = paint(0xFFFFFFFFu);
    EXPECT_EQ(held, heldCopy);
    EXPECT_NE(last.constBits(), held.constBits());
    EXPECT_NE(last.constBits(), next.constBits());
    // The frames differ, so an overwrite would show.
    EXPECT_NE(next.pixel(0, 0), held.pixel(0, 0)) << std::hex << next.pixel(0, 0) << " " << held.pixel(0, 0);
}

// A live frame is begun and collected once the GL thread has drawn it, one at a time: it shows what
// a frame waited for shows, and one still on its way when the texture goes is dropped.
TEST_F(GpuShowcaseBackendTest, ALiveFrameIsCollectedOnceDrawnAndDroppedWithItsTexture) {
    GpuShowcaseBackend backend;
    Task<ShowcaseRendererAvailability> probe = backend.probe();
    settle(probe);
    Task<int> attach = backend.attachTexture(QSizeF(32, 24));
    settle(attach);
    backend.stopFrameLoop();
    Task<void> backdrop = backend.setBackdrop(0xFF2060C0u);
    settle(backdrop);
    ShowcaseViewer& viewer = *backend.viewerForTesting();
    const QImage waited = viewer.renderLive();

    ASSERT_TRUE(viewer.startLiveFrame());
    EXPECT_FALSE(viewer.startLiveFrame()) << "one frame at a time";
    QImage landed;
    QElapsedTimer clock;
    clock.start();
    QEventLoop events;
    while ((landed = viewer.takeLiveFrame()).isNull() && clock.elapsed() < 60000)
        events.processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(landed.size(), QSize(32, 24));
    EXPECT_FALSE(viewer.liveFrameOnItsWay());
    // The live view dithers: a channel may differ by a step or two from frame to frame.
    const QRgb a = landed.pixel(16, 12);
    const QRgb b = waited.pixel(16, 12);
    EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 6)
        << std::hex << a << " " << b;

    ASSERT_TRUE(viewer.startLiveFrame());
    Task<void> detach = backend.detachTexture();
    settle(detach);
    EXPECT_FALSE(viewer.liveFrameOnItsWay());
    EXPECT_TRUE(viewer.takeLiveFrame().isNull());
}

// A new size while the first frame (its shaders compiled with it) is on its way: the resize drops
// that frame without waiting for the GL thread to draw it, and the new swap chain draws the scene as
// a frame waited for does.
TEST_F(GpuShowcaseBackendTest, AResizeWithAFrameOnItsWayNeverWaitsForTheGlThread) {
    GpuShowcaseBackend backend;
    settle(backend.probe());
    settle(backend.attachTexture(QSizeF(32, 24)));
    settle(backend.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()}));
    settle(backend.apply(phoneShot()));
    ShowcaseViewer& viewer = *backend.viewerForTesting();
    Task<void> live = backend.renderLive();
    QElapsedTimer clock;
    clock.start();
    QEventLoop events;
    while (!backend.liveFrameOnItsWay() && clock.elapsed() < 60000) events.processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(backend.liveFrameOnItsWay());

    const int waits = viewer.glThreadWaits();
    Task<int> resizing = backend.resizeTexture(QSizeF(160, 120));
    EXPECT_EQ(viewer.glThreadWaits(), waits) << "the resize waited for the frame on its way";
    settle(resizing);
    settle(live);
    runUntilIdle(backend, 60000);
    const QImage resized = backend.liveImage();
    ASSERT_EQ(resized.size(), QSize(160, 120));
    backend.stopFrameLoop();
    const QImage waited = viewer.renderLive();
    const Difference d = compare(resized, waited);
    EXPECT_LE(d.mean, 1.5);
    EXPECT_LE(d.worstBlock, 12.0);
}

TEST_F(GpuShowcaseBackendTest, JitteredCapturesAnswerOneFramePerOffsetAndPutTheLiveViewBack) {
    GpuShowcaseBackend backend;
    Task<ShowcaseRendererAvailability> probe = backend.probe();
    settle(probe);
    Task<int> attach = backend.attachTexture(QSizeF(32, 24));
    settle(attach);
    Task<void> device = backend.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()});
    settle(device);
    Task<void> shown = backend.apply(phoneShot());
    settle(shown);
    Task<std::optional<ShowcasePick>> before = backend.pick(QPointF(16, 12));
    const std::optional<ShowcasePick> livePick = settle(before);
    ASSERT_TRUE(livePick);
    backend.setLivePaused(true);
    // An export frame with the phone moved away and the camera elsewhere.
    ShowcaseRenderState elsewhere = phoneShot();
    elsewhere.devicePose = glm::translate(glm::dmat4(1.0), glm::dvec3(0.5, 0.0, -2.0));
    elsewhere.camera.position = {1.0, 1.0, 1.0};
    Task<std::vector<QByteArray>> frames =
        backend.renderJitteredFrames(elsewhere, QSize(20, 10), {QPointF(-0.25, 0.25), QPointF(0.25, -0.25)});
    const std::vector<QByteArray> captures = settle(frames);
    ASSERT_EQ(captures.size(), 2u);
    for (const QByteArray& rgba : captures) EXPECT_EQ(rgba.size(), 20 * 10 * 4);

    // The live pose and camera are back: the same surface lies under the same pixel.
    Task<std::optional<ShowcasePick>> after = backend.pick(QPointF(16, 12));
    const std::optional<ShowcasePick> afterPick = settle(after);
    ASSERT_TRUE(afterPick);
    EXPECT_NEAR(afterPick->distanceM, livePick->distanceM, 1e-6);

    // The export's anti-aliasing and ambient occlusion do not stay behind in the live view.
    filament::View& view = backend.viewerForTesting()->view();
    EXPECT_TRUE(view.getTemporalAntiAliasingOptions().enabled);
    EXPECT_EQ(view.getAntiAliasing(), filament::View::AntiAliasing::NONE);
    EXPECT_EQ(view.getAmbientOcclusionOptions().resolution, 0.5f);
    EXPECT_EQ(view.getAmbientOcclusionOptions().quality, filament::View::QualityLevel::LOW);

    for (const std::vector<QPointF>& offsets : {std::vector<QPointF>{}, std::vector<QPointF>{QPointF(1.5, 0)},
                                                std::vector<QPointF>{QPointF(0, std::nan(""))}}) {
        Task<std::vector<QByteArray>> refused = backend.renderJitteredFrames(phoneShot(), QSize(20, 10), offsets);
        EXPECT_THROW(settle(refused), std::invalid_argument);
    }
}

// The GL thread draws an export frame while the UI thread goes on: the capture answers later,
// the event loop turns meanwhile, and the live view has its own pose and settings back while the
// frame is on its way. The frames are those a capture waited for before.
TEST_F(GpuShowcaseBackendTest, ACaptureLeavesTheThreadFreeWhileTheFrameIsDrawn) {
    GpuShowcaseBackend backend;
    settle(backend.probe());
    settle(backend.attachTexture(QSizeF(32, 24)));
    settle(backend.loadDevice({.id = "phone", .modelBytes = test::phoneGlb()}));
    settle(backend.apply(phoneShot()));
    const std::optional<ShowcasePick> livePick = settle(backend.pick(QPointF(16, 12)));
    ASSERT_TRUE(livePick);
    backend.setLivePaused(true);
    ShowcaseRenderState elsewhere = phoneShot();
    elsewhere.camera.position = {1.0, 1.0, 1.0};
    const QByteArray first = settle(backend.renderEnhancedFrame(elsewhere, QSize(360, 640)));

    Task<QByteArray> capturing = backend.renderEnhancedFrame(elsewhere, QSize(360, 640));
    EXPECT_FALSE(capturing.isReady()) << "the capture waited for the GL thread";
    const std::optional<ShowcasePick> during = settle(backend.pick(QPointF(16, 12)));
    ASSERT_TRUE(during);
    EXPECT_NEAR(during->distanceM, livePick->distanceM, 1e-6) << "the live pose is back while the frame is drawn";
    EXPECT_EQ(backend.viewerForTesting()->view().getAntiAliasing(), filament::View::AntiAliasing::NONE);
    int turns = 0;
    QEventLoop events;
    while (!capturing.isReady()) {
        events.processEvents(QEventLoop::AllEvents, 5);
        ++turns;
    }
    EXPECT_GT(turns, 0);
    const QByteArray second = settle(capturing);
    ASSERT_EQ(second.size(), 360 * 640 * 4);
    EXPECT_EQ(second, first) << "an undithered capture of the same scene is the same picture";
    settle(backend.endExport());
    EXPECT_FALSE(backend.viewerForTesting()->holdsExportTarget());
}

}  // namespace
}  // namespace vd
