// The video decoder channel on clips made by ffmpeg: sizes, orientation, start times, the
// reader table's limits, the proxy transcoder, and media that would make it read other files or
// wait, judged by ffmpeg, ffprobe and the kernel's record of opened files.
#include "service_client_fixture.h"

#include "runner/services/proxy_transcoder.h"
#include "runner/services/video_decoder.h"
#include "runner/services/video_stream_decoder.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "support/file_open_watch.h"

extern "C" {
#include <libavcodec/codec_par.h>
}

#include <QFile>

#include <sys/stat.h>

namespace vd::test {
namespace {

// Makes small movies with ffmpeg, sends them through the decoder channel and compares the answers
// with worked numbers or with what ffmpeg and ffprobe report for the same file. A typical path
// runs from makeClip to open, which answers a handle, then to "next" calls that read frames in
// order until a null result, and then to "close". The transcoder is driven through the same
// channel, but takes paths and needs no handle. Readers and their numbering live in the decoder
// member, so the order of calls within a test decides the handles it sees. Two plain tests at
// channel-free level check the thread and proxy size arithmetic directly.
class VideoDecoderTest : public ServiceClientFixture {
  protected:
    // A clip of lavfi source, encoded with the given codec arguments.
    std::string makeClip(const QString& name, const QString& source,
                         const QStringList& codec = {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                                                     "yuv420p"}) {
        const std::string path = tempPath(name);
        // The codec arguments stand between the input and the output path, so ffmpeg applies them
        // to the output. The container follows from the extension in name, and -y lets a test
        // write the same name twice without ffmpeg stopping to ask.
        runTool("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source} + codec +
                              QStringList{QString::fromStdString(path)});
        return path;
    }

    // All three keys are sent even at their defaults. A maxEdge of 0 asks for the source size and
    // a startMs of 0 for the beginning.
    MethodResponse open(const std::string& path, int64_t maxEdge = 0, int64_t startMs = 0) {
        return call(channels::kVideoDecoder, "open",
                    args({{"path", path}, {"maxEdge", maxEdge}, {"startMs", startMs}}));
    }

    // A missing key reads as -1, a value no test expects, so a comparison fails instead of passing
    // on an absent field.
    static int64_t field(const MethodResponse& response, const char* key) {
        return MethodArguments(response.result).getInt(key).value_or(-1);
    }

    std::string writeFile(const QString& name, const QByteArray& bytes) {
        const std::string path = tempPath(name);
        QFile file(QString::fromStdString(path));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method must return the path. The bytes are flushed when file is destroyed on return,
        // before the caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // gtest builds a new fixture for each test, so the handles start again at 1 every time. As a
    // member of the derived class it is built after the base that supplies host, and destroyed
    // before it.
    VideoDecoder decoder{host};
};

// The long edge is brought down to maxEdge and the other side follows in proportion: 1920 x 1080
// at 480 is a quarter, so 270. A limit above the source changes nothing, and a side never drops to
// zero: 3 rows at a tenth would be 0.3 and come out as 1.
TEST_F(VideoDecoderTest, FitsTheLongEdgeWithoutEnlargingAndKeepsOddSides) {
    struct Case {
        QString source;
        QStringList codec;
        int64_t maxEdge;
        int64_t width, height;
    };
    // libx264 cannot encode yuv420p with an odd side, so the clip 3 rows high needs another codec.
    // ffv1 takes it as it is.
    const QStringList lossless{"-c:v", "ffv1"};
    // In the 962 x 542 case exact halves are 481 and 271, both odd, which shows that the output is
    // not rounded to even sides.
    const Case cases[] = {
        {"testsrc2=s=1920x1080:r=30:d=0.1", {}, 480, 480, 270},
        {"testsrc=s=1000x3:r=30:d=0.1", lossless, 100, 100, 1},
        {"testsrc2=s=320x180:r=30:d=0.1", {}, 2048, 320, 180},
        {"testsrc2=s=320x180:r=30:d=0.1", {}, 0, 320, 180},
        {"testsrc2=s=962x542:r=30:d=0.1", lossless, 481, 481, 271},
        // Unscaled, and a width that is no multiple of the converter's blocks of pixels.
        {"testsrc2=s=540x960:r=30:d=0.1", {}, 0, 540, 960},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString() + " maxEdge " + std::to_string(c.maxEdge));
        // An empty list must not be passed on, since it would replace makeClip's default arguments
        // and leave the codec to ffmpeg. The index keeps the file names apart.
        const std::string clip = c.codec.isEmpty() ? makeClip(QString("fit%1.mp4").arg(index), c.source)
                                                   : makeClip(QString("fit%1.mov").arg(index), c.source, c.codec);
        ++index;
        const MethodResponse opened = open(clip, c.maxEdge);
        // Matches just the 1000 x 3 case, because "testsrc2=" has a 2 before the equals sign.
        // Cutting the source at its second "=" and then at the first ":" leaves "1000x3", the size
        // before scaling that the answer must still report.
        if (c.source.startsWith("testsrc=")) {
            const QString size = c.source.section('=', 2).section(':', 0, 0);
            EXPECT_EQ(QString("%1x%2").arg(field(opened, "sourceWidth")).arg(field(opened, "sourceHeight")), size);
        }
        ASSERT_EQ(opened.kind, MethodResponse::Kind::Success) << opened.errorMessage.value_or("");
        EXPECT_EQ(field(opened, "width"), c.width);
        EXPECT_EQ(field(opened, "height"), c.height);
        const MethodResponse frame = call(channels::kVideoDecoder, "next", args({{"handle", field(opened, "handle")}}));
        ASSERT_EQ(frame.kind, MethodResponse::Kind::Success);
        const EncodableBytes* rgba = MethodArguments(frame.result).getBytes("rgba");
        ASSERT_NE(rgba, nullptr);
        // Rows are packed without padding, four bytes to a pixel: 480 x 270 gives 518400 bytes. A
        // stride left in the buffer would make it larger.
        EXPECT_EQ(rgba->size(), static_cast<size_t>(c.width * c.height * 4));
        // Byte 3 is the alpha of the first pixel, which must be opaque.
        EXPECT_EQ((*rgba)[3], 255);
        call(channels::kVideoDecoder, "close", args({{"handle", field(opened, "handle")}}));
    }
}

// At 25 frames a second, 0.4 s holds 10 frames 40 ms apart, so the last one starts at 360 ms
// although the clip lasts 400.
TEST_F(VideoDecoderTest, ReportsTheClipAndReadsToItsEnd) {
    const std::string clip = makeClip("clip.mp4", "testsrc2=s=64x36:r=25:d=0.4");
    const MethodResponse opened = open(clip);
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success);
    const MethodArguments info(opened.result);
    // The first open in a fresh fixture, so the calls below can use the literal handle 1.
    EXPECT_EQ(field(opened, "handle"), 1);
    EXPECT_EQ(field(opened, "sourceWidth"), 64);
    EXPECT_EQ(field(opened, "sourceHeight"), 36);
    EXPECT_DOUBLE_EQ(info.getDouble("fps").value_or(0), 25.0);
    EXPECT_EQ(field(opened, "frameCount"), 10);
    EXPECT_EQ(field(opened, "durationMs"), 400);

    std::vector<int64_t> times;
    for (;;) {
        const MethodResponse frame = call(channels::kVideoDecoder, "next", args({{"handle", 1}}));
        // An error must leave the test here. Its result would otherwise be taken for the end of
        // the clip or for another frame.
        ASSERT_EQ(frame.kind, MethodResponse::Kind::Success);
        // The end of the clip is a success with a null result, not an error.
        if (frame.result.isNull()) break;
        times.push_back(field(frame, "ptsMs"));
    }
    EXPECT_EQ(times, (std::vector<int64_t>{0, 40, 80, 120, 160, 200, 240, 280, 320, 360}));
    // Reading past the end stays harmless: the same null comes back and the handle remains valid.
    EXPECT_TRUE(call(channels::kVideoDecoder, "next", args({{"handle", 1}})).result.isNull());
}

TEST_F(VideoDecoderTest, StartsAtTheFrameHalfAFrameBeforeTheStart) {
    // A key frame only every 30 frames, so the seek lands well before the start.
    const std::string clip = makeClip("long.mp4", "testsrc2=s=64x36:r=30:d=2",
                                      {"-c:v", "libx264", "-preset", "ultrafast", "-g", "30", "-pix_fmt", "yuv420p"});
    const MethodResponse opened = open(clip, 0, 1000);
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success);
    // Frame 29, at 966.67 ms, lies below the bound and has to be decoded and dropped. Without that
    // step the first answer would be the frame the seek landed on.
    const MethodResponse frame = call(channels::kVideoDecoder, "next", args({{"handle", field(opened, "handle")}}));
    // 1000 - 500/30 = 983.33: the first frame at or after it is at 1000 ms.
    EXPECT_EQ(field(frame, "ptsMs"), 1000);
    // A later frame asked for by time skips the ones before it.
    const MethodResponse later =
        call(channels::kVideoDecoder, "next", args({{"handle", field(opened, "handle")}, {"skipUntilMs", 1500}}));
    // Frame 45 is at 1500 ms. The reader stood just after frame 30, so 14 frames are passed over
    // within one call.
    EXPECT_EQ(field(later, "ptsMs"), 1500);
    // The clip is 2 s long, so no frame reaches 9000 ms. Skipping runs to the end and answers null
    // like an ordinary read there.
    EXPECT_TRUE(
        call(channels::kVideoDecoder, "next", args({{"handle", field(opened, "handle")}, {"skipUntilMs", 9000}}))
            .result.isNull());
}

TEST_F(VideoDecoderTest, TurnsAPortraitPhoneClipUpright) {
    // Stored landscape, red on the left and blue on the right, with a quarter-turn display matrix.
    const std::string stored = makeClip("stored.mp4",
                                        "color=red:s=64x36:r=30:d=0.1[a];color=blue:s=64x36:r=30:d=0.1"
                                        "[b];[a][b]hstack");
    const std::string portrait = tempPath("portrait.mp4");
    // With -c copy the pixels stay as stored and just the turn is added, so the decoder has to
    // apply it itself.
    runTool("ffmpeg", {"-v", "error", "-y", "-i", QString::fromStdString(stored), "-c", "copy", "-metadata:s:v:0",
                       "rotate=90", QString::fromStdString(portrait)});

    const MethodResponse opened = open(portrait, 64);
    ASSERT_EQ(opened.kind, MethodResponse::Kind::Success);
    // Two 64 x 36 halves side by side are stored as 128 x 36, and the quarter turn swaps that to
    // 36 x 128. The limit of 64 applies to the upright long edge, 128, so both sides halve to 18 x
    // 64.
    EXPECT_EQ(field(opened, "sourceWidth"), 36);
    EXPECT_EQ(field(opened, "sourceHeight"), 128);
    EXPECT_EQ(field(opened, "width"), 18);
    EXPECT_EQ(field(opened, "height"), 64);
    const MethodResponse frame = call(channels::kVideoDecoder, "next", args({{"handle", field(opened, "handle")}}));
    const EncodableBytes* rgba = MethodArguments(frame.result).getBytes("rgba");
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(rgba->size(), size_t{18 * 64 * 4});

    // ffmpeg's own upright picture says which colour belongs on top.
    const QByteArray upright = toolOutput("ffmpeg", {"-v", "error", "-i", QString::fromStdString(portrait), "-frames:v",
                                                     "1", "-f", "rawvideo", "-pix_fmt", "rgba", "-"});
    // ffmpeg applies the display matrix by default when it decodes, so its raw picture is 36 wide
    // and 128 high.
    ASSERT_EQ(upright.size(), 36 * 128 * 4);
    // Thresholds instead of exact values, since the trip through YUV and the scaling shift the
    // colours a little.
    auto red = [](const uint8_t* pixel) { return pixel[0] > 128 && pixel[2] < 128; };
    const auto* peer = reinterpret_cast<const uint8_t*>(upright.constData());
    // Middle column of the last row in both pictures: row 127, column 18 of 36 for ffmpeg, and row
    // 63, column 9 of 18 for the decoder. Staying near the middle of the width and at the far ends
    // keeps clear of the seam between the colours.
    const size_t peerBottom = (127u * 36 + 18) * 4;
    const size_t ourBottom = (63u * 18 + 9) * 4;
    EXPECT_EQ(red(rgba->data() + 9 * 4), red(peer + 18 * 4));
    EXPECT_EQ(red(rgba->data() + ourBottom), red(peer + peerBottom));
    // The two comparisons above would also pass on pictures of one colour. This one demands that
    // top and bottom differ.
    EXPECT_NE(red(rgba->data() + 9 * 4), red(rgba->data() + ourBottom));

    // Its proxy keeps the stored size and carries the same turn.
    const std::string proxy = tempPath("portrait-proxy.mp4");
    EXPECT_EQ(call(channels::kVideoDecoder, "transcodeProxy", args({{"path", portrait}, {"out", proxy}})).result,
              EncodableValue(EncodableMap{{"width", int64_t{128}}, {"height", int64_t{36}}}));
    const QByteArray rotation =
        toolOutput("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "stream_side_data=rotation",
                               "-of", "csv=p=0", QString::fromStdString(proxy)});
    const QByteArray sourceRotation =
        toolOutput("ffprobe", {"-v", "error", "-select_streams", "v", "-show_entries", "stream_side_data=rotation",
                               "-of", "csv=p=0", QString::fromStdString(portrait)});
    // Two empty outputs would compare equal, so the turn must first be shown to exist.
    EXPECT_FALSE(rotation.trimmed().isEmpty());
    EXPECT_EQ(rotation.trimmed(), sourceRotation.trimmed());
}

// Argument errors, unknown handles and a full table have their own codes, and none of them
// disturbs readers already open. The calls build on one another, because the handle numbers count
// the successful opens so far.
TEST_F(VideoDecoderTest, AnswersTheReaderTableErrors) {
    const std::string clip = makeClip("small.mp4", "testsrc2=s=32x18:r=30:d=0.1");
    EXPECT_EQ(call(channels::kVideoDecoder, "next", args({{"handle", 7}})),
              MethodResponse::error("NO_READER", "No open video 7."));
    EXPECT_EQ(call(channels::kVideoDecoder, "next", args({})),
              MethodResponse::error("INVALID_ARGS", "next requires { handle }"));
    // Here the arguments are absent altogether, where the call above sent an empty map. Both must
    // end in INVALID_ARGS.
    EXPECT_EQ(call(channels::kVideoDecoder, "open", {}),
              MethodResponse::error("INVALID_ARGS", "open requires { path }"));
    EXPECT_EQ(call(channels::kVideoDecoder, "open", args({{"path", tempPath("none.mp4")}})).errorCode, "OPEN_FAILED");
    const std::string text = tempPath("notes.txt");
    // Opening for writing creates the file and the temporary closes it at once, so the decoder is
    // given zero bytes.
    QFile(QString::fromStdString(text)).open(QIODevice::WriteOnly);
    EXPECT_EQ(call(channels::kVideoDecoder, "open", args({{"path", text}})).kind, MethodResponse::Kind::Error);

    // Eight readers fill the table. Opening one clip repeatedly still yields a new handle each
    // time.
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(field(open(clip), "handle"), i);
    EXPECT_EQ(open(clip), MethodResponse::error("TOO_MANY", "Too many open videos."));
    EXPECT_EQ(call(channels::kVideoDecoder, "close", args({{"handle", 3}})), MethodResponse::success({}));
    EXPECT_EQ(call(channels::kVideoDecoder, "close", {}), MethodResponse::success({}));
    // Closing 3 freed a slot, but the new reader gets 9: numbers are not reused, so a stale handle
    // cannot reach another video. The refused ninth open used up no number.
    EXPECT_EQ(field(open(clip), "handle"), 9);
    // Method names are matched with their case.
    EXPECT_EQ(call(channels::kVideoDecoder, "Open", {}).kind, MethodResponse::Kind::NotImplemented);
    EXPECT_EQ(call(channels::kVideoDecoder, "probe", {}), MethodResponse::success(EncodableMap{{"available", true}}));
}

// Lists of other files named like movies: the peer follows each to the clip it names, the decoder
// and the transcoder refuse it without opening the clip.
TEST_F(VideoDecoderTest, OpensNothingButTheMovieItself) {
    const std::string clip = makeClip("clip.mp4", "testsrc2=s=64x36:r=10:d=0.3");
    // The lists name the clip by a relative path, so they must be written to the same folder for
    // the peer to find it.
    const std::pair<QString, QByteArray> lists[] = {
        {"playlist.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:0.3,\nclip.mp4\n#EXT-X-ENDLIST\n"},
        {"manifest.mp4",
         "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
         "mediaPresentationDuration=\"PT0.3S\" minBufferTime=\"PT1S\" "
         "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\"><Period><AdaptationSet mimeType=\"video/mp4\">"
         "<Representation id=\"1\" bandwidth=\"1000\" width=\"64\" height=\"36\"><BaseURL>clip.mp4</BaseURL>"
         "<SegmentBase/></Representation></AdaptationSet></Period></MPD>"},
        {"joined.mov", "ffconcat version 1.0\nfile clip.mp4\n"},
    };
    const MethodResponse refused =
        MethodResponse::error("OPEN_FAILED", "Video reader setup failed: not an MP4 or QuickTime movie.");
    for (const auto& [name, text] : lists) {
        SCOPED_TRACE(name.toStdString());
        const std::string path = writeFile(name, text);
        FileOpenWatch watch(clip);
        // Without a working watch, the zero expected at the end would prove nothing.
        ASSERT_TRUE(watch.watching());
        // The clip's width of 64 can reach ffprobe's output just by following the list, which
        // shows the list really works.
        EXPECT_TRUE(toolOutput("ffprobe", {"-v", "error", "-show_entries", "stream=width", "-of", "csv=p=0",
                                           QString::fromStdString(path)})
                        .startsWith("64"));
        // Shows that the watch notices an open, and takes the peer's opens out of the count. The 0
        // expected below then covers the two channel calls alone.
        EXPECT_GT(watch.opens(), 0);
        EXPECT_EQ(open(path), refused);
        EXPECT_EQ(call(channels::kVideoDecoder, "transcodeProxy", args({{"path", path}, {"out", tempPath("p.mp4")}})),
                  MethodResponse::error("TRANSCODE_FAILED", *refused.errorMessage));
        EXPECT_EQ(watch.opens(), 0);
    }
}

// A FIFO would hold the decoder's queue, and every call behind it, until something wrote to it.
TEST_F(VideoDecoderTest, RefusesWhatIsNoRegularFileWithoutWaitingOnIt) {
    const std::string fifo = tempPath("screen.mp4");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO carries a movie's extension and has no writer, while /dev/zero can be read without
    // end. Both must be refused by what they are, before any reading.
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "not a regular file: " + fifo},
        {"/dev/zero", "a system file: /dev/zero"},
    };
    for (const auto& [path, refusal] : cases) {
        EXPECT_EQ(call(channels::kVideoDecoder, "open", args({{"path", path}}), 10000),
                  MethodResponse::error("OPEN_FAILED", "Video reader setup failed: " + refusal + "."));
        EXPECT_EQ(
            call(channels::kVideoDecoder, "transcodeProxy", args({{"path", path}, {"out", tempPath("p.mp4")}}), 10000)
                .errorCode,
            "TRANSCODE_FAILED");
    }
    // A normal clip still opens afterwards, so the refusals did not leave the queue blocked.
    EXPECT_EQ(open(makeClip("after.mp4", "testsrc2=s=32x18:r=30:d=0.1")).kind, MethodResponse::Kind::Success);
}

TEST_F(VideoDecoderTest, RefusesFramesPastTheStoredCap) {
    // 8208 x 8192 is 67239936 pixels, 16 columns more than the limit of 8192 x 8192. A duration of
    // 0.04 s at 25 frames a second makes a single frame.
    const std::string huge =
        makeClip("huge.mov", "color=black:s=8208x8192:r=25:d=0.04", {"-pix_fmt", "gray", "-c:v", "ffv1"});
    // The maxEdge of 480 does not help, because the cap concerns the stored frame, which must be
    // decoded in full before it can be scaled.
    EXPECT_EQ(open(huge, 480), MethodResponse::error("OPEN_FAILED",
                                                     "Video reader setup failed: the stored frames are too "
                                                     "large (8208 x 8192 pixels, at most 67108864)."));
}

// Threads fall as the frame's memory grows: four times the pixels, from 3840 x 2160 to 7680 x
// 4320, takes 8 down to 2. 16-bit 4:4:4 needs 6 bytes a pixel against 1.5 for 8-bit 4:2:0, and
// there the count stops at 1.
TEST(VideoDecodeThreadsTest, LargeFramesDecodeOnFewerThreads) {
    struct Case {
        int width, height;
        AVPixelFormat format;
        int threads;
    };
    const Case cases[] = {
        {1920, 1080, AV_PIX_FMT_YUV420P, 0},
        {3840, 2160, AV_PIX_FMT_YUV420P, 8},
        {7680, 4320, AV_PIX_FMT_YUV420P, 2},
        {7680, 4320, AV_PIX_FMT_YUV444P16LE, 1},
    };
    for (const Case& c : cases) {
        // Everything else stays zero, so the answer depends on width, height and pixel format.
        AVCodecParameters parameters{};
        parameters.width = c.width;
        parameters.height = c.height;
        parameters.format = c.format;
        EXPECT_EQ(videoDecodeThreads(parameters), c.threads) << c.width << " x " << c.height;
    }
}

// 3840 x 2160 shrinks by 2048/3840 to 1152 rows, while 1281 x 721 already fits and is just rounded
// up to even sides. A limit of zero or less gives the smallest even size, 2 x 2, unlike open,
// where 0 means unscaled.
TEST(ProxySizeTest, FitsAndEvens) {
    EXPECT_EQ(proxySize(3840, 2160, 2048), (ProxySize{2048, 1152}));
    EXPECT_EQ(proxySize(1281, 721, 2048), (ProxySize{1282, 722}));
    EXPECT_EQ(proxySize(1920, 1080, 0), (ProxySize{2, 2}));
    EXPECT_EQ(proxySize(1920, 1080, -5), (ProxySize{2, 2}));
}

TEST_F(VideoDecoderTest, TranscodesAVideoOnlyProxy) {
    const std::string source = tempPath("uhd.mp4");
    // The sine input gives the source an audio track, so that its absence from the proxy means
    // something.
    runTool("ffmpeg",
            {"-v",        "error",    "-y",      "-f",         "lavfi", "-i",        "testsrc2=s=3840x2160:r=30:d=0.1",
             "-f",        "lavfi",    "-i",      "sine=d=0.1", "-c:v",  "libx264",   "-preset",
             "ultrafast", "-pix_fmt", "yuv420p", "-c:a",       "aac",   "-shortest", QString::fromStdString(source)});
    const std::string out = tempPath("proxy.mp4");
    const MethodResponse answer =
        call(channels::kVideoDecoder, "transcodeProxy", args({{"path", source}, {"out", out}}), 120000);
    ASSERT_EQ(answer.kind, MethodResponse::Kind::Success) << answer.errorMessage.value_or("");
    EXPECT_EQ(answer.result, EncodableValue(EncodableMap{{"width", int64_t{2048}}, {"height", int64_t{1152}}}));
    const QByteArray streams =
        toolOutput("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type,codec_name,width,height", "-of",
                               "csv=p=0", QString::fromStdString(out)});
    // ffprobe prints a line per stream, so an audio track would add a second line and break the
    // equality. With no size in the arguments the long edge comes out at 2048.
    EXPECT_EQ(streams.trimmed().toStdString(), "h264,video,2048,1152");

    const std::string odd = makeClip("odd.mov", "testsrc=s=1281x721:r=30:d=0.1", {"-c:v", "ffv1"});
    // out still holds the first proxy, so this call also has to write over an existing file.
    const MethodResponse evened = call(channels::kVideoDecoder, "transcodeProxy", args({{"path", odd}, {"out", out}}));
    EXPECT_EQ(evened.result, EncodableValue(EncodableMap{{"width", int64_t{1282}}, {"height", int64_t{722}}}))
        << evened.errorMessage.value_or("");
}

// Unlike an encoder session, a failed transcode does not keep what was at the target: the older
// proxy must be gone too.
TEST_F(VideoDecoderTest, AFailedTranscodeLeavesNoFile) {
    const std::string out = tempPath("proxy.mp4");
    QFile old(QString::fromStdString(out));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older proxy");
    // Closed before the call so that the old bytes are on disk and the file is no longer held open
    // here.
    old.close();
    const std::string audio = tempPath("audio.m4a");
    runTool("ffmpeg",
            {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=d=0.1", "-c:a", "aac", QString::fromStdString(audio)});
    EXPECT_EQ(call(channels::kVideoDecoder, "transcodeProxy", args({{"path", audio}, {"out", out}})),
              MethodResponse::error("TRANSCODE_FAILED", "No video track"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    // The trailing * also catches a partial file that adds a suffix to the proxy's name.
    EXPECT_TRUE(QDir(temp.path()).entryList({"proxy.mp4*"}).isEmpty());
    EXPECT_EQ(call(channels::kVideoDecoder, "transcodeProxy", args({{"path", audio}})),
              MethodResponse::error("INVALID_ARGS", "transcodeProxy requires { path, out }"));
}

}  // namespace
}  // namespace vd::test
