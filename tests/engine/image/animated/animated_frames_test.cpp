// Animated layers: the frame due at a time, the wait until the next one, and one decoder per
// layer that steps forward and reopens only to go back.
#include "engine/image/animated/animated_frame_cache.h"
#include "engine/image/animated/animated_frame_stream.h"

#include "layers/image/animated_image_layer.h"
#include "support/test_paths.h"

#include <QEventLoop>
#include <QFile>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks when the frames of an animated layer fall due and how they are decoded. The timing test
// works on layers with dummy bytes, since frameAt and msUntilNextFrame go by durations, speed and
// the playing flag. The GIF tests first drive an AnimatedFrameStream by hand, counting how often
// it opens its decoder, and then ask AnimatedFrameCache, which answers null at first and calls its
// listener once the frame is there.
AnimatedImageLayer animated(std::vector<int> durations, double speed = 1, bool playing = true,
                            QByteArray bytes = QByteArray("x")) {
    LayerCommon common;
    common.id = "anim";
    common.bounds = QRectF(0, 0, 10, 10);
    return AnimatedImageLayer(common, std::move(bytes), QByteArray(), std::move(durations), 0, speed, playing);
}

TEST(AnimatedTiming, FrameDueAndTimeToTheNext) {
    struct Case {
        std::vector<int> durations;
        double speed;
        double t;
        int frame;
        std::int64_t untilNext;
    };
    // Time is scaled by the speed and wrapped into the cycle; the wait is scaled back. At speed 2,
    // t = 80 is 160 in the animation: frame 1, with 40 left, so a wait of 20. At t = -50 it wraps
    // to 250: frame 2, with 50 left. At speed 0.25, t = 10 is 2.5; the 392 expected is 98 / 0.25,
    // so the time left is a whole number before it is divided.
    const Case cases[] = {
        {{100, 100, 100}, 1, 0, 0, 100},    {{100, 100, 100}, 1, 150, 1, 50},
        {{100, 100, 100}, 1, 300, 0, 100},  {{100, 100, 100}, 1, -50, 2, 50},
        {{100, 100, 100}, 2, 80, 1, 20},    {{100, 100}, 0.25, 10, 0, 392},
        {{100}, 1, 55, 0, kNoNextFrameMs},  {{0, 0}, 1, 55, 0, kNoNextFrameMs},
    };
    for (const Case& c : cases) {
        const AnimatedImageLayer layer = animated(c.durations, c.speed);
        EXPECT_EQ(layer.frameAt(c.t), c.frame) << c.t << " at speed " << c.speed;
        EXPECT_EQ(layer.msUntilNextFrame(c.t), c.untilNext) << c.t << " at speed " << c.speed;
    }
    // The answer for a layer with no next frame: one with a single frame, or with durations that
    // add up to zero.
    EXPECT_EQ(kNoNextFrameMs, 1'073'741'824);
    // Playing, the same layer would be at frame 1 at this time.
    EXPECT_EQ(animated({100, 100, 100}, 1, false).frameAt(150), 0) << "a paused layer shows its poster frame";
}

class TwelveFrameGif : public ::testing::Test {
  protected:
    // Made with ImageMagick: convert -delay 10 -size 16x16 xc:'rgb(0,0,0)' xc:'rgb(20,20,20)' ... (12 frames,
    // frame i a flat grey of level 20 x i, so a frame tells its own index) -loop 0 count12.gif
    void SetUp() override {
        QFile file(test::sourcePath(VD_TEST_SOURCE_DIR "/fixtures/count12.gif"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        _bytes = file.readAll();
    }
    // Undoes the fixture's grey levels: 100 / 20 gives frame 5. The division cuts off, so 119
    // would still read as 5 but 99 as 4.
    static int indexOf(const ImagePtr& frame) { return qRed(frame->pixel(8, 8)) / 20; }
    QByteArray _bytes;
};

TEST_F(TwelveFrameGif, StepsForwardOnOneDecoderAndReopensOnlyToGoBack) {
    AnimatedFrameStream stream(_bytes);
    ASSERT_EQ(stream.frameCount(), 12);
    // The jumps from 1 to 5 and from 5 to 11 skip frames but still go forward, so the one open
    // decoder serves them all.
    for (int i : {0, 1, 5, 11}) EXPECT_EQ(indexOf(stream.seek(i)), i);
    EXPECT_EQ(stream.opens(), 1);
    EXPECT_EQ(indexOf(stream.seek(11)), 11) << "the current frame costs nothing";
    // Frame 3 lies behind frame 11, which the decoder cannot step back to, hence the second
    // opening.
    EXPECT_EQ(indexOf(stream.seek(3)), 3);
    EXPECT_EQ(stream.opens(), 2);
    // 13 wraps to 13 - 12 = 1. That is behind frame 3, so the wrap costs a third opening.
    EXPECT_EQ(indexOf(stream.seek(13)), 1) << "an index past the end wraps";
    EXPECT_EQ(stream.opens(), 3);
    // Bytes that are no picture fail in the constructor, before any seek.
    EXPECT_THROW(AnimatedFrameStream("not a picture"), ImageDecodeError);
}

TEST_F(TwelveFrameGif, CacheAnswersAtOnceAndNotifiesWhenTheFrameLands) {
    AnimatedFrameCache& cache = AnimatedFrameCache::instance();
    int notified = 0;
    const Subscription listening = cache.addListener([&] { ++notified; });
    const AnimatedImageLayer layer = animated(std::vector<int>(12, 100), 1, true, _bytes);
    // At 100 ms a frame, 250 falls in frame 2. This first request is what sets the decode going,
    // so it has to come before the wait.
    EXPECT_EQ(cache.frameFor(layer, 250), nullptr) << "a fresh layer has no frame yet";
    // The listener is called while events are processed; without this loop the count would stay at
    // 0. Waiting for events blocks instead of spinning.
    QEventLoop loop;
    while (notified == 0) loop.processEvents(QEventLoop::WaitForMoreEvents);
    const ImagePtr frame = cache.frameFor(layer, 250);
    ASSERT_TRUE(frame);
    EXPECT_EQ(indexOf(frame), 2);
    // The cache is shared by the whole process, so the frame is not left behind for other tests.
    cache.clear();
}

}  // namespace
}  // namespace vd
