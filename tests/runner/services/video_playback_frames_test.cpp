// A clip read by time as it plays, on a clip with B-frames and a key frame every second made by
// ffmpeg: the frame on screen at any time in any order, seeks only where they are cheaper than
// decoding on, the loop's start read ahead past the clip's end, and the answer the channel gives.
#include "service_client_fixture.h"

#include "runner/services/video_decoder.h"
#include "runner/services/video_frame_reader.h"
#include "runner/services/video_playback_frames.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vd::test {
namespace {

constexpr int kFps = 30;
constexpr int64_t kFrames = 4 * kFps;

class VideoPlaybackFramesTest : public ServiceClientFixture {
  protected:
    // Four seconds at 30 fps, a key frame every 30 frames, three B-frames between references.
    std::string clip() {
        const std::string path = tempPath("playing.mp4");
        runTool("ffmpeg",
                {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=96x64:r=30:d=4", "-c:v", "libx264", "-preset",
                 "veryfast", "-bf", "3", "-g", "30", "-pix_fmt", "yuv420p", QString::fromStdString(path)});
        return path;
    }

    // Frame k's time as the host gives it, to the nearest millisecond.
    static int64_t timeOf(int64_t k) { return std::llround(k * 1000.0 / kFps); }
    // The frame on screen at ms: the last one at or before it.
    static int64_t frameAt(int64_t ms) {
        int64_t k = std::min<int64_t>(ms * kFps / 1000 + 1, kFrames - 1);
        while (timeOf(k) > ms) --k;
        return k;
    }
    static int64_t shownAt(int64_t ms) { return timeOf(frameAt(ms)); }
};

TEST_F(VideoPlaybackFramesTest, ShowsTheLastFrameAtOrBeforeAnyTimeInAnyOrder) {
    VideoFrameReader reader(clip(), 0, 0);
    std::vector<int64_t> times;
    for (int64_t ms = 0; ms < 4100; ms += 37) times.push_back(ms);
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    for (const int64_t ms : times) {
        const std::optional<VideoFrameAt> shown = reader.frameAt(ms, false);
        ASSERT_TRUE(shown) << ms;
        EXPECT_EQ(shown->frame.ptsMs, shownAt(ms)) << ms;
        EXPECT_EQ(shown->frame.rgba.size(), size_t{96 * 64 * 4});
        const int64_t next = frameAt(ms) + 1;
        EXPECT_EQ(shown->nextPtsMs, next < kFrames ? std::optional(timeOf(next)) : std::nullopt) << ms;
    }
}

TEST_F(VideoPlaybackFramesTest, SeeksOnlyWhereThatIsCheaperThanDecodingOn) {
    VideoFrameReader reader(clip(), 0, 0);
    VideoPlaybackFrames& playback = reader.playback();
    struct Step {
        int64_t ms;
        int seeks;            // made so far
        int64_t mostDecoded;  // frames decoded so far, at most
    };
    const Step steps[] = {
        {0, 0, 12},      // the first frames
        {400, 0, 24},    // on, within the first second
        {3500, 1, 60},   // a second behind: straight to the key frame at 3 s, not 90 frames on
        {3600, 1, 70},   // on from there
        {1010, 2, 110},  // back: to the key frame at 1 s
    };
    for (const Step& step : steps) {
        const std::optional<VideoFrameAt> shown = reader.frameAt(step.ms, false);
        ASSERT_TRUE(shown) << step.ms;
        EXPECT_EQ(shown->frame.ptsMs, shownAt(step.ms)) << step.ms;
        playback.waitUntilSettled();
        EXPECT_EQ(playback.seeks(), step.seeks) << step.ms;
        EXPECT_LE(playback.decoded(), step.mostDecoded) << step.ms;
    }
}

TEST_F(VideoPlaybackFramesTest, ReadsALoopingClipOnIntoItsStartAheadOfTheWrap) {
    VideoFrameReader reader(clip(), 0, 3900);
    VideoPlaybackFrames& playback = reader.playback();
    const std::optional<VideoFrameAt> last = reader.frameAt(3990, true);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->frame.ptsMs, shownAt(3990));
    EXPECT_FALSE(last->nextPtsMs) << "the next frame is the next lap's";
    playback.waitUntilSettled();
    const int seeks = playback.seeks();
    // Round the loop: the start was read already, nothing is sought for it.
    const std::optional<VideoFrameAt> wrapped = reader.frameAt(40, true);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->frame.ptsMs, shownAt(40));
    EXPECT_EQ(wrapped->nextPtsMs, shownAt(80));
    EXPECT_EQ(playback.seeks(), seeks);
    // Held at its end instead, the clip stays on its last frame.
    const std::optional<VideoFrameAt> held = reader.frameAt(3999, false);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->frame.ptsMs, shownAt(3999));
    playback.waitUntilSettled();
    EXPECT_EQ(reader.frameAt(3999, false)->frame.ptsMs, shownAt(3999));
}

TEST_F(VideoPlaybackFramesTest, TheChannelAnswersTheFrameAtATimeAndWhenTheNextTakesOver) {
    VideoDecoder decoder(host);
    const MethodResponse opened = call(channels::kVideoDecoder, "open", args({{"path", clip()}, {"maxEdge", 0}}));
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success);
    const int64_t handle = MethodArguments(opened.result).getInt("handle").value_or(-1);
    struct Case {
        int64_t atMs;
        int64_t ptsMs;
        std::optional<int64_t> nextPtsMs;
    };
    for (const Case& c : {Case{500, 500, 533}, Case{520, 500, 533}, Case{3999, 3967, std::nullopt}}) {
        const MethodResponse frame =
            call(channels::kVideoDecoder, "next", args({{"handle", handle}, {"atMs", c.atMs}, {"loop", false}}));
        ASSERT_EQ(frame.kind, MethodResponse::Kind::Success) << c.atMs;
        const MethodArguments answer(frame.result);
        EXPECT_EQ(answer.getInt("ptsMs"), c.ptsMs) << c.atMs;
        EXPECT_EQ(answer.getInt("nextPtsMs"), c.nextPtsMs) << c.atMs;
        ASSERT_NE(answer.getBytes("rgba"), nullptr);
    }
    // Read in order in between, from wherever the decoder was: the frame of a time is still right.
    call(channels::kVideoDecoder, "next", args({{"handle", handle}, {"atMs", 500}, {"loop", false}}));
    for (int i = 0; i < 3; ++i) call(channels::kVideoDecoder, "next", args({{"handle", handle}}));
    const MethodResponse again =
        call(channels::kVideoDecoder, "next", args({{"handle", handle}, {"atMs", 520}, {"loop", false}}));
    EXPECT_EQ(MethodArguments(again.result).getInt("ptsMs"), 500);
    EXPECT_EQ(call(channels::kVideoDecoder, "next", args({{"handle", handle + 1}, {"atMs", 0}})).errorCode,
              "NO_READER");
    call(channels::kVideoDecoder, "close", args({{"handle", handle}}));
}

}  // namespace
}  // namespace vd::test
