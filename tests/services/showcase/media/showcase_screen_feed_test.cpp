// The screen feed against the host's decoder on numbered clips: the right frame at each time on
// one reader, forward, back and round the loop, stale requests answered without decoding, the
// screen in time with the playhead while playing, and clips that cannot be read.
#include "media_clip_fixture.h"

#include "services/showcase/media/showcase_screen_feed.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace vd::test {
namespace {

class ShowcaseScreenFeedTest : public MediaClipFixture {
  protected:
    std::optional<ShowcaseScreenFrame> at(ShowcaseScreenFeed& feed, const VideoScreen& screen, int64_t ms,
                                          int64_t maxEdge = 0, int64_t maxPixels = 0) {
        Task<std::optional<ShowcaseScreenFrame>> task = feed.videoFrameAt(screen, ms, maxEdge, maxPixels, 16.0 / 9);
        return settle(task);
    }
};

TEST_F(ShowcaseScreenFeedTest, PlaysForwardBackAndRoundTheLoopOnOneReader) {
    const VideoScreen screen{numberedClip("ten.mp4", 10, 2), 0, ShowcaseClipEnd::loop};
    ShowcaseScreenFeed feed(decoder);
    // The first request opens once to learn the clip and plays from there.
    struct Step {
        int64_t ms;
        int frame;
    };
    const Step forward[] = {{0, 0}, {40, 0}, {100, 1}, {250, 2}, {990, 9}, {1500, 15}, {1999, 19}};
    for (const Step& step : forward) {
        const auto frame = at(feed, screen, step.ms);
        ASSERT_TRUE(frame) << step.ms;
        EXPECT_EQ(frameNumber(frame->rgba, frame->width), step.frame) << step.ms;
        EXPECT_EQ(frame->timeMs, step.frame * 100);
    }
    // Back, and round the loop: the host seeks or reads on into the clip's start.
    for (const Step& step : {Step{700, 7}, Step{2300, 3}}) {
        const auto frame = at(feed, screen, step.ms);
        ASSERT_TRUE(frame) << step.ms;
        EXPECT_EQ(frameNumber(frame->rgba, frame->width), step.frame) << step.ms;
    }
    EXPECT_EQ(feed.opens(), 1);

    const VideoScreen held{screen.path, 0, ShowcaseClipEnd::hold};
    const auto last = at(feed, held, 7000);
    ASSERT_TRUE(last);
    EXPECT_EQ(frameNumber(last->rgba, last->width), 19);
    Task<void> closing = feed.close();
    settle(closing);
}

TEST_F(ShowcaseScreenFeedTest, ReopensAtTheLiveDecodeSizeAndDropsStaleRequests) {
    const VideoScreen screen{numberedClip("wide.mp4", 10, 1, 640, 360), 0, ShowcaseClipEnd::loop};
    ShowcaseScreenFeed feed(decoder);
    // Live limits smaller than the clip: reopened at a 320 edge.
    const auto small = at(feed, screen, 300, 320, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 320);
    EXPECT_EQ(small->height, 180);
    EXPECT_EQ(feed.opens(), 2);

    // One request decoding and three more queued behind it: the two older queued ones get the
    // frame the first one decoded without decoding, only the newest decodes.
    Task<std::optional<ShowcaseScreenFrame>> a = feed.videoFrameAt(screen, 500, 320, 0, 16.0 / 9);
    Task<std::optional<ShowcaseScreenFrame>> b = feed.videoFrameAt(screen, 600, 320, 0, 16.0 / 9);
    Task<std::optional<ShowcaseScreenFrame>> c = feed.videoFrameAt(screen, 700, 320, 0, 16.0 / 9);
    Task<std::optional<ShowcaseScreenFrame>> d = feed.videoFrameAt(screen, 800, 320, 0, 16.0 / 9);
    const auto newest = settle(d);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->timeMs, 800);
    for (Task<std::optional<ShowcaseScreenFrame>>* stale : {&a, &b, &c}) {
        const auto frame = settle(*stale);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->timeMs, 500);
    }
    EXPECT_EQ(feed.opens(), 2);
}

// The request reopens at the live size after its first read, and the feed is closed while the
// first reader closes: the request still opens its own clip, and the close then drops it.
TEST_F(ShowcaseScreenFeedTest, AFeedClosedWhileARequestReopensAnswersItFromItsOwnClip) {
    const VideoScreen screen{numberedClip("closed.mp4", 10, 1, 640, 360), 0, ShowcaseClipEnd::loop};
    ShowcaseScreenFeed feed(decoder);
    Task<std::optional<ShowcaseScreenFrame>> request = feed.videoFrameAt(screen, 300, 320, 0, 16.0 / 9);
    Task<void> closing = feed.close();
    const auto frame = settle(request);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->timeMs, 300);
    settle(closing);
    EXPECT_EQ(feed.opens(), 2);
}

// Playback as the live view drives it: a display-rate ticker moves the playhead with the clock and
// asks for the playhead's frame whenever the previous answer has landed. Each frame answered is
// never more than two frame periods older than the playhead it was asked at, also across the
// loop's wrap, where the clip is not opened again (the screen used to stand still there while it
// was). How long an answer takes to land depends on the machine's load; the playback benchmark
// measures that.
TEST_F(ShowcaseScreenFeedTest, WhilePlayingTheScreenKeepsUpWithThePlayheadAcrossTheLoop) {
    constexpr int kFps = 30;
    constexpr int64_t kClipMs = 2000;
    constexpr int64_t kPlayMs = 2700;
    constexpr int kLeastAnswers = 20;
    constexpr double kPeriodMs = 1000.0 / kFps;
    const VideoScreen screen{timedClip("timed.mp4", kFps, kClipMs / 1000.0, 1080, 1920), 0, ShowcaseClipEnd::loop};
    ShowcaseScreenFeed feed(decoder);
    const auto request = [&](int64_t atMs) { return feed.videoFrameAt(screen, atMs, 1280, 921600, 9 / 19.5); };
    // Paused at the start first, as the view shows the clip before play is pressed.
    const auto paused = settle(request(0));
    ASSERT_TRUE(paused);
    ASSERT_EQ(boxedNumber(paused->rgba, paused->width, paused->height), 0);
    const int opened = feed.opens();

    struct Worst {
        double lagMs = 0;
        int64_t playheadMs = 0;
        int frame = -1;
    } worst;
    double earliest = 0;
    bool asking = false;
    int answers = 0;
    int answersPastTheWrap = 0;
    QElapsedTimer clock;
    const auto ask = [&](int64_t playhead) -> Task<void> {
        asking = true;
        Task<std::optional<ShowcaseScreenFrame>> reading = request(playhead);
        const std::optional<ShowcaseScreenFrame> frame = co_await reading;
        if (frame) {
            const int shown = boxedNumber(frame->rgba, frame->width, frame->height);
            // Across the wrap either way; a frame's start rounds to whole milliseconds.
            const double half = double(kClipMs) / 2;
            const double lag =
                std::fmod(double(playhead % kClipMs) - shown * kPeriodMs + kClipMs + half, double(kClipMs)) - half;
            if (lag > worst.lagMs) worst = {lag, playhead, shown};
            earliest = std::min(earliest, lag);
            ++answers;
            if (playhead >= kClipMs) ++answersPastTheWrap;
        }
        asking = false;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!asking) (void)ask(clock.elapsed());
    });
    clock.start();
    ticker.start(16);
    QEventLoop loop;
    while (clock.elapsed() < kPlayMs || answers < kLeastAnswers || answersPastTheWrap == 0 || asking)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    ticker.stop();
    EXPECT_GE(earliest, -1.0) << "a frame after the playhead it was asked at";
    EXPECT_LE(worst.lagMs, 2 * kPeriodMs) << "asked at playhead " << worst.playheadMs << " ms, the screen got frame "
                                          << worst.frame << " (" << worst.frame * kPeriodMs << " ms into the clip)";
    EXPECT_EQ(feed.opens(), opened) << "the clip was opened again while playing";
}

TEST_F(ShowcaseScreenFeedTest, AClipThatCannotBeReadGivesNoFrameAndTheNextPathStillPlays) {
    ShowcaseScreenFeed feed(decoder);
    EXPECT_FALSE(at(feed, VideoScreen{path("missing.mp4")}, 0));
    const VideoScreen good{numberedClip("good.mp4", 10, 1)};
    const auto frame = at(feed, good, 450);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frameNumber(frame->rgba, frame->width), 4);
}

}  // namespace
}  // namespace vd::test
