// The video encoder channel end to end: sessions written by it are judged by ffprobe, and the
// file at the target is only ever replaced by a complete video.
#include "service_client_fixture.h"

#include "runner/services/video_encoder.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vd::test {
namespace {

// Drives the encoder channel through whole sessions and checks the resulting files with ffprobe
// and folder listings. A session runs from begin through append calls to finish or cancel, and the
// encoder member holds it between calls, one at a time. After either ending, even a failed finish,
// further frames or another finish are answered with NO_SESSION. The tests therefore depend on
// call order, and several continue after a refusal to show that the open session or the file at
// the target was left alone.
class VideoEncoderTest : public ServiceClientFixture {
  protected:
    MethodResponse begin(const std::string& path, int64_t width, int64_t height, int64_t fps) {
        return call(channels::kVideoEncoder, "beginSession",
                    args({{"path", path}, {"width", width}, {"height", height}, {"fps", fps}}));
    }
    // The frame is taken by value and moved into the arguments, so a caller that moves its buffer
    // in avoids copying megabytes of pixels.
    MethodResponse append(EncodableBytes rgba, int64_t frameIndex) {
        return call(channels::kVideoEncoder, "appendFrame",
                    args({{"rgba", std::move(rgba)}, {"frameIndex", frameIndex}}));
    }
    MethodResponse finish() { return call(channels::kVideoEncoder, "finish"); }
    MethodResponse cancel() { return call(channels::kVideoEncoder, "cancel"); }

    static EncodableBytes frame(int64_t width, int64_t height, uint8_t shade) {
        EncodableBytes rgba(static_cast<size_t>(width * height * 4), shade);
        // Starts at the first alpha byte and steps a pixel at a time, so the shade stays in red,
        // green and blue and the frame is opaque.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        return rgba;
    }

    // -count_frames makes ffprobe decode the whole video, which fills nb_read_frames from real
    // frames and not from the container's header.
    QJsonObject probe(const std::string& path) {
        const QByteArray out = toolOutput("ffprobe", {"-v", "error", "-show_streams", "-show_format", "-count_frames",
                                                      "-of", "json", QString::fromStdString(path)});
        return QJsonDocument::fromJson(out).object();
    }

    // Hidden files are included so that a partial file with a leading dot would show up. Folders
    // are not listed.
    static QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

    // Built anew for each test, so none starts with a session left over from another.
    VideoEncoder encoder{host};
};

TEST_F(VideoEncoderTest, WritesAnH264HighBt709Mp4AtTheSessionRate) {
    const std::string path = tempPath("out.mp4");
    ASSERT_EQ(begin(path, 320, 240, 10).kind, MethodResponse::Kind::Success);
    for (int64_t i = 0; i < 5; ++i) {
        // The shades run 0, 40, 80, 120, 160 and so stay within a byte.
        EncodableBytes rgba = frame(320, 240, static_cast<uint8_t>(40 * i));
        rgba.push_back(7);  // bytes beyond the frame are ignored
        ASSERT_EQ(append(std::move(rgba), i).kind, MethodResponse::Kind::Success);
    }
    const MethodResponse finished = finish();
    ASSERT_EQ(finished.kind, MethodResponse::Kind::Success) << finished.errorMessage.value_or("");
    // A successful finish answers the path given to begin, which is where the video now stands.
    EXPECT_EQ(std::get<std::string>(finished.result), path);

    const QJsonObject info = probe(path);
    const QJsonArray streams = info["streams"].toArray();
    ASSERT_EQ(streams.size(), 1);  // no audio
    const QJsonObject video = streams[0].toObject();
    EXPECT_EQ(video["codec_name"].toString(), "h264");
    EXPECT_EQ(video["profile"].toString(), "High");
    EXPECT_EQ(video["width"].toInt(), 320);
    EXPECT_EQ(video["height"].toInt(), 240);
    // ffprobe gives the rate as a fraction and the frame count as text, hence the string
    // comparisons.
    EXPECT_EQ(video["r_frame_rate"].toString(), "10/1");
    EXPECT_EQ(video["nb_read_frames"].toString(), "5");
    // The colour tags must be written explicitly. Players often guess from the size when they are
    // missing, and for a small 320 x 240 picture may guess another matrix.
    EXPECT_EQ(video["color_primaries"].toString(), "bt709");
    EXPECT_EQ(video["color_transfer"].toString(), "bt709");
    EXPECT_EQ(video["color_space"].toString(), "bt709");
    EXPECT_EQ(info["format"].toObject()["format_name"].toString().contains("mp4"), true);
    // Nothing but the video is left in the folder.
    EXPECT_EQ(files(temp.path()), QStringList{"out.mp4"});
}

// The rate is 0.15 bits per pixel: 1080 x 1920 x 30 is 62208000 pixels a second, which gives
// 9331200, whichever side is longer. 320 x 240 x 10 would give 115200 and is raised to the floor
// of 1000000.
TEST_F(VideoEncoderTest, BitRateFollowsThePixelRateWithAFloor) {
    EXPECT_EQ(videoEncoderBitRate(1080, 1920, 30), 9'331'200);
    EXPECT_EQ(videoEncoderBitRate(1920, 1080, 30), 9'331'200);
    EXPECT_EQ(videoEncoderBitRate(1080, 1080, 30), 5'248'800);
    EXPECT_EQ(videoEncoderBitRate(1280, 720, 24), 3'317'760);
    EXPECT_EQ(videoEncoderBitRate(3840, 2160, 60), 74'649'600);
    EXPECT_EQ(videoEncoderBitRate(320, 240, 10), 1'000'000);
}

TEST_F(VideoEncoderTest, AnswersTheProtocolErrorsWordForWord) {
    const std::string path = tempPath("a.mp4");
    const std::string beginMessage = "beginSession requires { path, even width, even height, fps }";
    struct Bad {
        int64_t width, height, fps;
    };
    // In order: odd width, zero width, zero height, zero rate, odd height, and a width that is
    // even but too large. All share one message, and none may open a session, as the NO_SESSION
    // answers below confirm.
    for (const Bad& bad : {Bad{1919, 1080, 30}, Bad{0, 1080, 30}, Bad{1920, 0, 30}, Bad{1920, 1080, 0},
                           Bad{1920, 1081, 30}, Bad{32768, 1080, 30}}) {
        const MethodResponse answer = begin(path, bad.width, bad.height, bad.fps);
        EXPECT_EQ(answer.errorCode, "INVALID_ARGS");
        EXPECT_EQ(answer.errorMessage.value_or(""), beginMessage);
    }
    EXPECT_EQ(append(frame(2, 2, 0), 0).errorCode, "NO_SESSION");
    EXPECT_EQ(append(frame(2, 2, 0), 0).errorMessage.value_or(""), "appendFrame called with no active session.");
    // No session is open here either, yet the complaint is about the arguments: they are checked
    // before the session is.
    EXPECT_EQ(
        call(channels::kVideoEncoder, "appendFrame", args({{"frameIndex", int64_t{0}}})).errorMessage.value_or(""),
        "appendFrame requires { rgba, frameIndex }");

    ASSERT_EQ(begin(path, 1920, 1080, 30).kind, MethodResponse::Kind::Success);
    // The arguments are valid, so the refusal can come just from the session already open.
    EXPECT_EQ(begin(tempPath("b.mp4"), 2, 2, 30).errorCode, "SESSION_ACTIVE");
    // A frame of 1920 x 1080 needs 8294400 bytes, and this one is a single byte short.
    const MethodResponse shortFrame = append(EncodableBytes(8'294'399, 0), 0);
    EXPECT_EQ(shortFrame.errorCode, "INVALID_ARGS");
    EXPECT_EQ(shortFrame.errorMessage.value_or(""), "Frame buffer smaller than 1920\u00D71080 RGBA.");
    // The open session survived both refusals.
    EXPECT_EQ(append(frame(1920, 1080, 90), 0).kind, MethodResponse::Kind::Success);
    EXPECT_EQ(finish().kind, MethodResponse::Kind::Success);
    const MethodResponse again = finish();
    EXPECT_EQ(again.errorCode, "NO_SESSION");
    EXPECT_EQ(again.errorMessage.value_or(""), "finish called with no active session.");
    // The width shows that the file came from the first session and not from the refused 2 x 2
    // one.
    EXPECT_EQ(probe(path)["streams"].toArray()[0].toObject()["width"].toInt(), 1920);
}

TEST_F(VideoEncoderTest, TheTargetIsReplacedOnlyByACompleteVideo) {
    const std::string path = tempPath("keep.mp4");
    {
        QFile existing(QString::fromStdString(path));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("earlier export");
    }
    // Reads the file afresh on each call. A missing file gives an empty array, which does not
    // match the earlier text.
    auto contents = [&] {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // Cancel with no session: a success that deletes nothing.
    EXPECT_EQ(cancel().kind, MethodResponse::Kind::Success);
    EXPECT_EQ(contents(), "earlier export");

    // A cancelled session leaves the earlier file and no partial one.
    ASSERT_EQ(begin(path, 64, 64, 30).kind, MethodResponse::Kind::Success);
    // A frame is written before the cancel, so there is encoder output to throw away.
    ASSERT_EQ(append(frame(64, 64, 10), 0).kind, MethodResponse::Kind::Success);
    EXPECT_EQ(cancel().kind, MethodResponse::Kind::Success);
    EXPECT_EQ(contents(), "earlier export");
    EXPECT_EQ(files(temp.path()), QStringList{"keep.mp4"});
    // The cancel ended the session, so a late frame is refused and not written anywhere.
    EXPECT_EQ(append(frame(64, 64, 10), 1).errorCode, "NO_SESSION");

    // A begin that cannot start (no such folder) leaves no session behind.
    const MethodResponse failed = begin(tempPath("missing/dir/x.mp4"), 64, 64, 30);
    EXPECT_EQ(failed.errorCode, "BEGIN_FAILED");
    // Just the prefix is compared, as the rest describes the cause of the failure.
    EXPECT_TRUE(QString::fromStdString(failed.errorMessage.value_or("")).startsWith("Video encoder setup failed: "));

    // A new session after the cancel replaces the file when it finishes.
    ASSERT_EQ(begin(path, 64, 64, 30).kind, MethodResponse::Kind::Success);
    // Beginning a session must not touch the target. The earlier file stays readable until finish
    // puts the new video in its place.
    EXPECT_EQ(contents(), "earlier export");
    ASSERT_EQ(append(frame(64, 64, 10), 0).kind, MethodResponse::Kind::Success);
    ASSERT_EQ(finish().kind, MethodResponse::Kind::Success);
    EXPECT_EQ(probe(path)["streams"].toArray()[0].toObject()["codec_name"].toString(), "h264");
    EXPECT_EQ(files(temp.path()), QStringList{"keep.mp4"});
}

TEST_F(VideoEncoderTest, AFinishThatFailsLeavesNoPartialFile) {
    // A folder that is not empty sits at the target, so the complete video cannot take its place.
    const std::string path = tempPath("taken.mp4");
    // mkpath makes taken.mp4 itself a folder with another inside it, and a file cannot be renamed
    // over a folder. begin and append still succeed, so the failure falls in finish.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path + "/inside")));
    ASSERT_EQ(begin(path, 64, 64, 30).kind, MethodResponse::Kind::Success);
    ASSERT_EQ(append(frame(64, 64, 10), 0).kind, MethodResponse::Kind::Success);
    const MethodResponse answer = finish();
    EXPECT_EQ(answer.errorCode, "FINISH_FAILED");
    // The folder at the target is not counted by files, so an empty list means that no partial
    // video remains.
    EXPECT_EQ(files(temp.path()), QStringList{});
    // A failed finish also ends the session, so it cannot be retried and a new begin is needed.
    EXPECT_EQ(finish().errorCode, "NO_SESSION");
}

TEST_F(VideoEncoderTest, ProbeAnswersAvailable) {
    const MethodResponse answer = call(channels::kVideoEncoder, "probe");
    EXPECT_EQ(MethodArguments(answer.result).getBool("available"), true);
    // The reason key must be absent altogether when encoding is available, not present with an
    // empty value.
    EXPECT_EQ(MethodArguments(answer.result).find("reason"), nullptr);
}

}  // namespace
}  // namespace vd::test
