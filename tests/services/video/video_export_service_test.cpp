// The video export service against a scripted encoder: the order of calls, cancels, progress
// and the failures that end in cancel.
#include "services/video/video_export_service.h"

#include "support/settle_task.h"

#include "framework/channels/binary_messenger.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

using test::settle;

class ScriptedEncoder : public NativeVideoEncoder {
  public:
    ScriptedEncoder() : NativeVideoEncoder(messenger) {}

    Task<void> beginSession(std::string path, int width, int height, int fps) override {
        calls.push_back("begin " + path + " " + std::to_string(width) + "x" + std::to_string(height) + "@" +
                        std::to_string(fps));
        if (failBegin) throw VideoEncoderException("BEGIN_FAILED", "no");
        co_return;
    }
    Task<void> appendFrame(QByteArray rgba, int64_t frameIndex) override {
        calls.push_back("append " + std::to_string(frameIndex) + " " + std::to_string(rgba.size()));
        if (failAppendAt == frameIndex) throw VideoEncoderException("APPEND_FAILED", "rejected");
        co_return;
    }
    Task<std::string> finish() override {
        calls.push_back("finish");
        if (failFinish) throw std::runtime_error("Video encoder returned no output path");
        co_return "out.mp4";
    }
    Task<void> cancel() override {
        calls.push_back("cancel");
        co_return;
    }

    BinaryMessenger messenger;
    std::vector<std::string> calls;
    bool failBegin = false;
    int64_t failAppendAt = -1;
    bool failFinish = false;
};

class VideoExportServiceTest : public ::testing::Test {
  protected:
    VideoExportRequest request(int frames, int width = 4, int height = 2) {
        VideoExportRequest r;
        r.cancelToken = token;
        r.fps = 30;
        r.frameCount = frames;
        r.width = width;
        r.height = height;
        r.outputPath = "out.mp4";
        r.onProgress = [this](int done, int total) {
            events.push_back(std::to_string(done) + "/" + std::to_string(total));
        };
        r.onFinishing = [this] { events.push_back("finishing"); };
        r.frame = [this](int index) -> Task<QByteArray> {
            rendered.push_back(index);
            if (index == cancelWhileRendering) token->cancel();
            co_return QByteArray(qsizetype{evenVideoSide(4)} * 2 * 4, static_cast<char>(index));
        };
        return r;
    }

    ScriptedEncoder encoder;
    VideoExportService service{encoder};
    VideoExportCancelTokenPtr token = std::make_shared<VideoExportCancelToken>();
    std::vector<std::string> events;
    std::vector<int> rendered;
    int cancelWhileRendering = -1;
};

TEST_F(VideoExportServiceTest, StreamsEveryFrameThenFinishes) {
    EXPECT_EQ(settle(service.exportMp4Rgba(request(3))), "out.mp4");
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"begin out.mp4 4x2@30", "append 0 32", "append 1 32",
                                                       "append 2 32", "finish"}));
    EXPECT_EQ(events, (std::vector<std::string>{"1/3", "2/3", "3/3", "finishing"}));
}

TEST_F(VideoExportServiceTest, SidesAreMadeEvenAndFramesMustMatchThem) {
    // 5 × 3 becomes 4 × 2; a 1 × 1 request becomes 2 × 2, for which the 32-byte frames are wrong.
    EXPECT_EQ(settle(service.exportMp4Rgba(request(1, 5, 3))), "out.mp4");
    EXPECT_EQ(encoder.calls.front(), "begin out.mp4 4x2@30");
    encoder.calls.clear();
    try {
        settle(service.exportMp4Rgba(request(2, 1, 1)));
        ADD_FAILURE() << "a frame of the wrong size was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Frame 0 has 32 bytes, expected 16 (2\u00D72 RGBA).");
    }
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"begin out.mp4 2x2@30", "cancel"}));
}

TEST_F(VideoExportServiceTest, ACancelStopsAtTheNextCheckAndAnswersNothing) {
    token->cancel();
    EXPECT_EQ(settle(service.exportMp4Rgba(request(3))), std::nullopt);
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"begin out.mp4 4x2@30", "cancel"}));
    EXPECT_TRUE(rendered.empty());

    encoder.calls.clear();
    token = std::make_shared<VideoExportCancelToken>();
    cancelWhileRendering = 5;
    EXPECT_EQ(settle(service.exportMp4Rgba(request(8))), std::nullopt);
    EXPECT_EQ(encoder.calls.size(), 7u);  // begin, frames 0 to 4, cancel
    EXPECT_EQ(encoder.calls[5], "append 4 32");
    EXPECT_EQ(encoder.calls.back(), "cancel");
    EXPECT_EQ(events.back(), "5/8");
}

TEST_F(VideoExportServiceTest, FailuresAfterBeginEndInCancelAndKeepTheFirstError) {
    encoder.failBegin = true;
    EXPECT_THROW(settle(service.exportMp4Rgba(request(2))), VideoEncoderException);
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"begin out.mp4 4x2@30"}));  // no cancel

    encoder.calls.clear();
    encoder.failBegin = false;
    encoder.failAppendAt = 1;
    try {
        settle(service.exportMp4Rgba(request(3)));
        ADD_FAILURE();
    } catch (const VideoEncoderException& error) {
        EXPECT_EQ(error.code(), "APPEND_FAILED");
    }
    EXPECT_EQ(encoder.calls.back(), "cancel");

    encoder.calls.clear();
    encoder.failAppendAt = -1;
    encoder.failFinish = true;
    EXPECT_THROW(settle(service.exportMp4Rgba(request(1))), std::runtime_error);
    EXPECT_EQ(encoder.calls, (std::vector<std::string>{"begin out.mp4 4x2@30", "append 0 32", "finish", "cancel"}));
}

}  // namespace
}  // namespace vd
