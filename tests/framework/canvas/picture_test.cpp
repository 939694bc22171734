// Recording drawing calls and replaying them.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <numbers>
#include <thread>
#include <vector>

namespace vd {
namespace {

// Records canvas calls into a Picture and checks that replaying them gives the same pixels as
// drawing directly. The usual path is a PictureRecorder feeding a Canvas, endRecording turning the
// calls into a Picture, and playback, drawPicture, toImage or toImageAsync running them again.
// Other tests cover the clip and transform a recording canvas reports, refused image sizes, and
// renders given up through a cancel token. The asynchronous tests wait with QCoro::waitFor, which
// keeps this thread's event loop running meanwhile.
QImage checkerImage() {
    QImage image = test::blankCanvasImage(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            test::setPixel(image, x, y, (x + y) % 2 ? test::Rgba{255, 200, 0, 255} : test::Rgba{0, 0, 0, 128});
    return image;
}

// A scene that goes through every kind of call: layers, clips, transforms, shaders,
// filters, images and text.
void paintScene(Canvas& canvas) {
    // An opaque fill comes first, so what the target held before cannot show in the comparison.
    canvas.drawColor(0xFF202830);
    canvas.save();
    canvas.translate(20, 10);
    canvas.rotate(0.2);
    canvas.clipRRect(RRect::fromRectXY(QRectF(0, 0, 160, 120), 18, 18));
    Paint gradient;
    // The first and last colours are the same red, so the sweep closes without a seam.
    gradient.shader = Shader::sweepGradient(QPointF(80, 60), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF0000});
    canvas.drawRect(QRectF(0, 0, 160, 120), gradient);
    Paint layer = Paint::withOpacity(0.7);
    layer.blendMode = BlendMode::overlay;
    layer.imageFilter = ImageFilter::blur(3, 3);
    // The layer's opacity, blend mode and blur take effect when the matching restore merges it,
    // not on the circle itself.
    canvas.saveLayer(QRectF(10, 10, 140, 100), layer);
    canvas.drawCircle(QPointF(80, 60), 35, Paint::fill(0xFFFFFFFF));
    canvas.restore();
    // This second restore drops the translation, rotation and clip; the calls below use the
    // canvas's starting coordinates again.
    canvas.restore();
    Paint stroke = Paint::stroke(0xFFFFD000, 4);
    stroke.strokeCap = StrokeCap::round;
    stroke.maskFilter = MaskFilter::blur(BlurStyle::solid, 2);
    canvas.drawArc(QRectF(120, 100, 60, 60), 0, 4, false, stroke);
    Paint image;
    image.filterQuality = FilterQuality::low;
    image.colorFilter = ColorFilter::mode(0xFF80FFFF, BlendMode::modulate);
    // The source rectangle leaves out the image's outer ring of pixels, and the 6 x 6 left are
    // enlarged eight times to 48 x 48.
    canvas.drawImageRect(checkerImage(), QRectF(1, 1, 6, 6), QRectF(10, 130, 48, 48), image);
    Paragraph text(QStringLiteral("Replay"), ParagraphStyle{QFont(QStringLiteral("DejaVu Sans"), 14), 0xFFFFFFFF});
    text.layout(200);
    canvas.drawParagraph(text, QPointF(70, 150));
}

TEST(PictureTest, replayGivesTheSamePixelsAsDrawingDirectly) {
    QImage direct = test::blankCanvasImage(200, 200);
    {
        Canvas canvas(direct);
        paintScene(canvas);
    }
    PictureRecorder recorder;
    Canvas recording(recorder, QRectF(0, 0, 200, 200));
    paintScene(recording);
    const Picture picture = recorder.endRecording();

    QImage replayed = test::blankCanvasImage(200, 200);
    {
        Canvas canvas(replayed);
        picture.playback(canvas);
    }
    EXPECT_EQ(test::maxChannelDifference(direct, replayed), 0);
    EXPECT_EQ(test::maxChannelDifference(direct, picture.toImage(200, 200)), 0);
    test::savePicture(direct, QStringLiteral("picture_scene.png"));
}

TEST(PictureTest, aRecordedParagraphPlaysBackLaidOutAtItsWidthOnThreadsThatComeAndGo) {
    // The 50-character sentence comes six times, so a player laying it out at a width other than
    // 180 would break the lines elsewhere and miss the direct image.
    Paragraph text(QStringLiteral("Words that wrap across several lines of the block ").repeated(6),
                   ParagraphStyle{QFont(QStringLiteral("DejaVu Sans"), 11), 0xFF102040});
    text.layout(180);
    QImage direct = test::blankCanvasImage(200, 200);
    {
        Canvas canvas(direct);
        canvas.drawParagraph(text, QPointF(10, 10));
    }
    PictureRecorder recorder;
    {
        Canvas recording(recorder, QRectF(0, 0, 200, 200));
        recording.drawParagraph(text, QPointF(10, 10));
    }
    const Picture picture = recorder.endRecording();
    // Sized before any thread starts: the threads hold references to the elements, and each writes
    // only its own, so no lock is needed.
    std::vector<QImage> played(4);
    std::vector<std::thread> players;
    for (QImage& image : played) players.emplace_back([&picture, &image] { image = picture.toImage(200, 200); });
    // The images may be read only after the joins, which also keep picture alive for as long as a
    // thread uses it.
    for (std::thread& player : players) player.join();
    for (const QImage& image : played) EXPECT_EQ(test::maxChannelDifference(direct, image), 0);
}

TEST(PictureTest, replaysUnderTheTargetsTransformAndKeepsItsSaveCount) {
    PictureRecorder recorder;
    Canvas recording(recorder);
    recording.save();  // left open: playback must not leak it
    recording.translate(5, 0);
    recording.drawRect(QRectF(0, 0, 10, 10), Paint::fill(0xFF00FF00));
    const Picture picture = recorder.endRecording();

    QImage image = test::blankCanvasImage(60, 20);
    Canvas canvas(image);
    canvas.translate(20, 0);
    canvas.drawPicture(picture);
    // A fresh canvas counts 1, so the save left open in the recording has been undone, and its
    // translation by 5 with it.
    EXPECT_EQ(canvas.saveCount(), 1);
    EXPECT_EQ(canvas.transform(), QTransform::fromTranslate(20, 0));
    // The two translations add up to 20 + 5 = 25, so the 10 wide rectangle inks columns 25 to 34
    // and leaves 24 clear.
    EXPECT_EQ(test::pixelAt(image, 24, 5)[3], 0);
    EXPECT_EQ(test::pixelAt(image, 25, 5)[3], 255);
    EXPECT_EQ(test::pixelAt(image, 34, 5)[3], 255);
}

TEST(PictureTest, recordingTracksTransformsAndClipBounds) {
    PictureRecorder recorder;
    Canvas recording(recorder, QRectF(0, 0, 100, 50));
    // The bounds given to a recording canvas act as its first clip, although it has no pixels
    // behind it.
    EXPECT_EQ(recording.deviceClipBounds(), QRectF(0, 0, 100, 50));
    recording.scale(2, 2);
    recording.clipRect(QRectF(10, 0, 10, 10));
    // Under the scale of 2, local x from 10 to 20 becomes device 20 to 40, and y from 0 to 10
    // becomes 0 to 20.
    EXPECT_EQ(recording.deviceClipBounds(), QRectF(20, 0, 20, 20));
    EXPECT_EQ(recording.localClipBounds(), QRectF(10, 0, 10, 10));
    recorder.endRecording();
    // The canvas object outlives the recording, but a call after endRecording throws.
    EXPECT_THROW(recording.drawColor(0xFF000000), std::logic_error);
}

TEST(PictureTest, toImageRefusesSizesItCannotMake) {
    const Picture picture;
    EXPECT_THROW(picture.toImage(0, 10), std::invalid_argument);
    // At four bytes a pixel this image would need 40 GB.
    EXPECT_THROW(picture.toImage(100000, 100000), std::invalid_argument);
    // A Picture without calls still gives an image of the size asked for.
    EXPECT_EQ(picture.toImage(3, 2).size(), QSize(3, 2));
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(PictureTest, hairlineDotsTakeTheirSizeFromTheReplayTransform) {
    const std::vector<QPointF> points{{2, 2}, {5, 3}, {8, 8}};
    Paint hairline = Paint::stroke(0xFF000000, 0);
    // Without antialiasing a pixel is either inked or not, which makes the count at the end exact.
    hairline.antiAlias = false;
    PictureRecorder recorder;
    {
        Canvas recording(recorder);
        recording.scale(0.25);  // recorded under a shrink, replayed under a zoom
        recording.drawPoints(PointMode::points, points, hairline);
    }
    const Picture picture = recorder.endRecording();
    QImage replayed = test::blankCanvasImage(100, 100);
    QImage direct = test::blankCanvasImage(100, 100);
    {
        Canvas canvas(replayed);
        // The replay scale of 8 and the recorded 0.25 combine to 2, so the dots land around (4,
        // 4), (10, 6) and (16, 16), too far apart to share a pixel.
        canvas.scale(8);
        picture.playback(canvas);
    }
    {
        Canvas canvas(direct);
        canvas.scale(8);
        canvas.scale(0.25);
        canvas.drawPoints(PointMode::points, points, hairline);
    }
    EXPECT_EQ(test::maxChannelDifference(replayed, direct), 0);
    int inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) inked += test::pixelAt(direct, x, y)[3] > 0;
    EXPECT_EQ(inked, 3);  // one device pixel a dot
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST(PictureTest, rasterisingOffTheUiThreadKeepsItsTimersFiring) {
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, 2048, 2048));
        canvas.drawColor(0xFF203040);
        for (int i = 0; i < 3; ++i) {
            Paint layer;
            layer.imageFilter = ImageFilter::blur(12, 12);
            layer.blendMode = i % 2 ? BlendMode::screen : BlendMode::multiply;
            canvas.saveLayer(std::nullopt, layer);
            // The multipliers scatter the circles the same way in each run: i = 0, k = 1 gives
            // centre (397, 211) and radius 153.
            for (int k = 0; k < 24; ++k)
                canvas.drawCircle(QPointF((k * 397 + i * 131) % 2048, (k * 211 + i * 89) % 2048), 150 + k * 3,
                                  Paint::fill(0xFF000000u | std::uint32_t(k * 0x051F3D + i * 0x3A0B11)));
            canvas.restore();
        }
    }
    const Picture picture = recorder.endRecording();
    int ticks = 0;
    QTimer timer;
    // The timer fires on this thread, from the event loop that waitFor runs, so ticks needs no
    // atomic.
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    const QImage image = QCoro::waitFor(picture.toImageAsync(2048, 2048));
    // The time sets how many ticks to expect: 300 ms has room for 60 at 5 ms each, and more than a
    // third, 20, must have come.
    const qint64 elapsed = clock.elapsed();
    timer.stop();
    ASSERT_EQ(image.size(), QSize(2048, 2048));
    // A quick render would leave too few ticks for the check below to mean anything.
    ASSERT_GT(elapsed, 50) << "the picture should take a while to rasterise";
    // The UI thread's event loop ran all along: most of the timer's ticks came.
    EXPECT_GT(ticks, elapsed / 5 / 3) << ticks << " ticks in " << elapsed << " ms";
    EXPECT_EQ(test::maxChannelDifference(image, picture.toImage(2048, 2048)), 0);
    // A refused size comes back as the exception, on this thread.
    const auto refused = [&]() -> QCoro::Task<bool> {
        try {
            co_await picture.toImageAsync(0, 10);
        } catch (const std::invalid_argument&) {
            co_return QThread::currentThread() == QCoreApplication::instance()->thread();
        }
        co_return false;
    };
    // The coroutine reads its captures from the lambda object, so refused must stay alive until
    // the task is done.
    EXPECT_TRUE(QCoro::waitFor(refused()));
}

}  // namespace
}  // namespace vd

#include "framework/async/work_cancel.h"

#include <atomic>
#include <latch>

namespace vd {
namespace {

// Whether a playback threw WorkCancelled, on the awaiting thread.
QCoro::Task<bool> cancelledOn(QCoro::Task<QImage> playing) {
    try {
        co_await std::move(playing);
    } catch (const WorkCancelled&) {
        co_return true;
    }
    // Reached only when the playback finished; an exception of another type passes on to the
    // caller.
    co_return false;
}

TEST(PictureTest, aCancelledChainsPlaybackStopsBetweenCallsOrNeverStartsWhenItWasStillQueued) {
    // Running: the second of three calls gives the render up; the third never runs.
    WorkCancelToken running;
    // Atomic because the callbacks count on a render thread while the test reads the value here.
    std::atomic<int> ran = 0;
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, 8, 8));
        for (int i = 0; i < 3; ++i)
            canvas.drawDeferred([&ran, &running, i](Canvas&) {
                ++ran;
                // Cancelling from inside a call lets that call finish; the stop comes before the
                // next one, so ran ends at 2.
                if (i == 1) running.cancel();
            });
    }
    const Picture stopping = recorder.endRecording();
    // The scope is in force only while toImageAsync is called and ends before the task is awaited,
    // so the render has to take up the token when it is started.
    QCoro::Task<QImage> playing = [&] {
        const WorkCancelScope scope(running);
        return stopping.toImageAsync(8, 8);
    }();
    EXPECT_TRUE(QCoro::waitFor(cancelledOn(std::move(playing))));
    EXPECT_EQ(ran.load(), 2);

    // Queued: both render threads are held while a render waits behind them and is given up.
    std::latch release(1);
    std::atomic<int> holding = 0;
    {
        Canvas canvas(recorder, QRectF(0, 0, 8, 8));
        canvas.drawDeferred([&](Canvas&) {
            ++holding;
            release.wait();
        });
    }
    const Picture holder = recorder.endRecording();
    QCoro::Task<QImage> first = holder.toImageAsync(8, 8);
    QCoro::Task<QImage> second = holder.toImageAsync(8, 8);
    while (holding.load() < 2) std::this_thread::yield();
    // By now both holders have been seen inside their callbacks, so no render thread is free to
    // pick up the next picture.
    WorkCancelToken queued;
    std::atomic<int> queuedRan = 0;
    {
        Canvas canvas(recorder, QRectF(0, 0, 8, 8));
        canvas.drawDeferred([&queuedRan](Canvas&) { ++queuedRan; });
    }
    const Picture waiting = recorder.endRecording();
    QCoro::Task<QImage> behind = [&] {
        const WorkCancelScope scope(queued);
        return waiting.toImageAsync(8, 8);
    }();
    // The cancel has to come before the release, or a freed thread could start the render first.
    queued.cancel();
    release.count_down();
    EXPECT_TRUE(QCoro::waitFor(cancelledOn(std::move(behind))));
    EXPECT_EQ(queuedRan.load(), 0);
    // A playback nobody cancels is untouched.
    EXPECT_EQ(QCoro::waitFor(std::move(first)).size(), QSize(8, 8));
    // Both holders were started outside a cancel scope, so neither token reaches them.
    EXPECT_EQ(QCoro::waitFor(std::move(second)).size(), QSize(8, 8));
}

}  // namespace
}  // namespace vd
