// The exporter with a scripted scene and renderer, streaming into the host's real encoder:
// the files it writes are judged by ffprobe and pngcheck.
#include "services/export/showcase/showcase_exporter.h"
#include "services/showcase/renderer/fake_showcase_backend_fixture.h"

#include "support/settle_task.h"

#include "framework/channels/binary_messenger.h"
#include "runner/services/video_encoder.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/showcase/renderer/showcase_backend.h"
#include "services/showcase/renderer/showcase_renderer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::settle;

class ScriptedScene : public ShowcaseExportScene {
  public:
    Task<void> settled() override {
        calls.push_back("settled");
        co_return;
    }
    Task<bool> applyForExport(ShowcaseShot shot) override {
        calls.push_back("apply " + std::to_string(shot.timeMs));
        co_return !(failAt && *failAt == shot.timeMs);
    }
    ShowcaseSceneStatus status() const override { return ShowcaseSceneStatus::offline; }
    ShowcaseRenderState stateFor(const ShowcaseShot& shot) const override { return shot.renderState; }

    std::vector<std::string> calls;
    std::optional<int64_t> failAt;
};

// Frames of one flat colour: cheap to make and to encode.
class FlatRenderer : public ShowcaseFrameRenderer {
  public:
    Task<QByteArray> renderFrame(ShowcaseRenderState, QSize size, ShowcaseQuality q) override {
        sizes.push_back(size);
        quality = q;
        QByteArray rgba(qsizetype{size.width()} * size.height() * 4, static_cast<char>(90));
        for (qsizetype i = 3; i < rgba.size(); i += 4) rgba[i] = static_cast<char>(alpha);
        if (striped) {
            for (qsizetype i = 0; i < rgba.size(); i += 16) rgba[i] = static_cast<char>(250);
        }
        co_return rgba;
    }
    std::vector<QSize> sizes;
    ShowcaseQuality quality = ShowcaseQuality::exportFast;
    uint8_t alpha = 255;
    bool striped = false;
};

QString run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(60000);
    EXPECT_EQ(tool.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

class ShowcaseExporterTest : public ::testing::Test {
  protected:
    ShowcaseExporterTest() { BinaryMessenger::link(host, logic); }

    std::string path(const QString& name) const { return temp.filePath(name).toStdString(); }

    static ShowcaseTimeline timeline(ShowcaseAspect aspect, int64_t durationMs, int fps) {
        ShowcaseTimeline t;
        t.settings = t.settings.copyWith({.durationMs = durationMs, .fps = fps, .aspect = aspect});
        return t;
    }

    BinaryMessenger host;
    BinaryMessenger logic;
    VideoEncoder hostEncoder{host};
    NativeVideoEncoder encoder{logic};
    VideoExportService video{encoder};
    ScriptedScene scene;
    FlatRenderer renderer;
    ShowcaseExporter exporter{scene, renderer, video};
    QTemporaryDir temp;
};

TEST_F(ShowcaseExporterTest, AVideoHasOneFrameForEveryFrameTime) {
    const ShowcaseTimeline t = timeline(ShowcaseAspect::landscape16x9, 1000, 30);
    std::vector<std::pair<int, int>> progress;
    int finishing = 0;
    const auto written = settle(exporter.exportVideo(
        t, ShowcaseStage{}, std::make_shared<VideoExportCancelToken>(), [&] { ++finishing; },
        [&](int done, int total) { progress.emplace_back(done, total); }, path("clip.mp4"),
        ShowcaseExportResolution::p1080, false));
    ASSERT_EQ(written, path("clip.mp4"));
    EXPECT_EQ(progress.size(), 31u);
    EXPECT_EQ(progress.back(), std::make_pair(31, 31));
    EXPECT_EQ(finishing, 1);
    EXPECT_EQ(renderer.sizes.front(), QSize(1920, 1080));
    EXPECT_EQ(renderer.quality, ShowcaseQuality::exportFast);
    EXPECT_EQ(scene.calls.front(), "settled");
    EXPECT_EQ(scene.calls[2], "apply 33");
    EXPECT_EQ(scene.calls.back(), "apply 1000");

    const QJsonObject info = QJsonDocument::fromJson(run("ffprobe", {"-v", "error", "-count_frames", "-show_streams",
                                                                     "-of", "json", temp.filePath("clip.mp4")})
                                                         .toUtf8())
                                 .object();
    const QJsonArray streams = info["streams"].toArray();
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject stream = streams[0].toObject();
    EXPECT_EQ(stream["codec_name"].toString(), "h264");
    EXPECT_EQ(stream["profile"].toString(), "High");
    EXPECT_EQ(stream["width"].toInt(), 1920);
    EXPECT_EQ(stream["height"].toInt(), 1080);
    EXPECT_EQ(stream["r_frame_rate"].toString(), "30/1");
    EXPECT_EQ(stream["nb_read_frames"].toString(), "31");
    EXPECT_EQ(stream["color_primaries"].toString(), "bt709");
}

TEST_F(ShowcaseExporterTest, AnOfflineFrameFailsTheExportAndLeavesNoFile) {
    scene.failAt = 33;
    try {
        settle(exporter.exportVideo(timeline(ShowcaseAspect::square, 1000, 30), ShowcaseStage{},
                                    std::make_shared<VideoExportCancelToken>(), {}, {}, path("broken.mp4"),
                                    ShowcaseExportResolution::p1080));
        ADD_FAILURE() << "the export succeeded";
    } catch (const ShowcaseExportSceneError& error) {
        EXPECT_STREQ(error.what(), "ShowcaseExportSceneError(offline)");
        EXPECT_EQ(error.status(), ShowcaseSceneStatus::offline);
    }
    EXPECT_EQ(renderer.sizes.size(), 1u);  // frame 0 only
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ShowcaseExporterTest, ACancelledVideoAnswersNothingAndLeavesNoFile) {
    auto token = std::make_shared<VideoExportCancelToken>();
    const auto written = settle(exporter.exportVideo(
        timeline(ShowcaseAspect::square, 1000, 30), ShowcaseStage{}, token, {},
        [&](int done, int) {
            if (done == 3) token->cancel();
        },
        path("stopped.mp4"), ShowcaseExportResolution::p1080));
    EXPECT_EQ(written, std::nullopt);
    EXPECT_EQ(renderer.sizes.size(), 3u);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

TEST_F(ShowcaseExporterTest, AStillIsAnRgbPngWithTheSrgbProfileMattedOnTheBackdrop) {
    renderer.alpha = 0;  // whatever the renderer leaves transparent takes the backdrop colour
    const std::string written =
        settle(exporter.exportFrame(timeline(ShowcaseAspect::portrait4x5, 6000, 30), ShowcaseStage{}, 2500,
                                    path("still.png"), ShowcaseExportResolution::p1080));
    EXPECT_EQ(written, path("still.png"));
    EXPECT_EQ(renderer.quality, ShowcaseQuality::exportEnhanced);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"settled", "apply 2500"}));
    const QString report = run("pngcheck", {"-v", temp.filePath("still.png")});
    EXPECT_TRUE(report.contains("1080 x 1350 image, 24-bit RGB, non-interlaced")) << report.toStdString();
    EXPECT_TRUE(report.contains("profile name = sRGB IEC61966-2.1")) << report.toStdString();
    const QImage still(temp.filePath("still.png"));
    EXPECT_EQ(still.pixel(10, 10), QColor::fromRgba(ShowcaseShot{}.backdropColor).rgb());
}

TEST_F(ShowcaseExporterTest, OnlyRegionBlurModeBlursTheFrame) {
    renderer.striped = true;
    ShowcaseTimeline t = timeline(ShowcaseAspect::square, 1000, 30);
    const QSize size(1080, 1080);
    const QByteArray plain = settle(exporter.frame(t, ShowcaseStage{}, 0, size, false));
    EXPECT_EQ(static_cast<uint8_t>(plain[0]), 250);
    t.settings = t.settings.copyWith({.blurMode = ShowcaseBlurMode::region});
    t.blur = {{0, ShowcaseBlurKey{0.5, 0.5, 0.1, 0, 0.01}}};
    const QByteArray blurred = settle(exporter.frame(t, ShowcaseStage{}, 0, size, false));
    // The corner lies outside the sharp region: its stripes are smoothed; the centre is untouched.
    EXPECT_LT(static_cast<uint8_t>(blurred[0]), 200);
    const qsizetype centre = (qsizetype{540} * 1080 + 540) * 4;
    EXPECT_EQ(blurred.mid(centre, 64), plain.mid(centre, 64));
}

// A back-end that answers frames of the requested size and records them.
// Records the sizes it is asked to render; everything else as the renderer's own fake.
class SizeRecordingBackend : public test::FakeShowcaseBackend {
  public:
    explicit SizeRecordingBackend(std::vector<QSize>& sizes) : _sizes(sizes) {}
    Task<QByteArray> renderFrame(ShowcaseRenderState, QSize size) override {
        _sizes.push_back(size);
        // Alternating black and white columns: a 2 × 2 linear mean gives 188.
        QByteArray rgba(qsizetype{size.width()} * size.height() * 4, static_cast<char>(255));
        for (qsizetype i = 0; i < rgba.size(); i += 8) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
        co_return rgba;
    }
    // Black and white captures by turns: their linear mean is 188 everywhere.
    Task<std::vector<QByteArray>> renderJitteredFrames(ShowcaseRenderState, QSize size,
                                                       std::vector<QPointF> offsets) override {
        jittered.push_back({size, offsets.size()});
        std::vector<QByteArray> captures;
        for (size_t i = 0; i < offsets.size(); ++i)
            captures.emplace_back(qsizetype{size.width()} * size.height() * 4, static_cast<char>(i % 2 ? 255 : 0));
        co_return captures;
    }
    std::vector<std::pair<QSize, size_t>> jittered{};

  private:
    std::vector<QSize>& _sizes;
};

TEST(RendererShowcaseFrameRendererTest, EnhancedQualityRendersAtTwiceTheSizeWithoutFocusBlur) {
    std::vector<QSize> sizes;
    ShowcaseRenderer facade(std::make_unique<SizeRecordingBackend>(sizes));
    settle(facade.probe());
    RendererShowcaseFrameRenderer frames(facade);
    ShowcaseRenderState sharp;
    sharp.lens.dofScale = 0;
    const QByteArray enhanced = settle(frames.renderFrame(sharp, QSize(6, 4), ShowcaseQuality::exportEnhanced));
    EXPECT_EQ(sizes.back(), QSize(12, 8));
    ASSERT_EQ(enhanced.size(), 6 * 4 * 4);
    EXPECT_EQ(static_cast<uint8_t>(enhanced[0]), 188);
    settle(frames.renderFrame(sharp, QSize(6, 4), ShowcaseQuality::exportFast));
    EXPECT_EQ(sizes.back(), QSize(6, 4));

    struct Case {
        double dofScale;
        QSize size;
        int factor;
    };
    for (const Case& c : {Case{0, {1080, 1920}, 2}, Case{0.5, {1080, 1920}, 1}, Case{0, {2160, 3840}, 1},
                          Case{0, {2048, 100}, 2}, Case{0, {2049, 100}, 1}}) {
        ShowcaseRenderState state;
        state.lens.dofScale = c.dofScale;
        EXPECT_EQ(showcaseSupersampleFactor(state, c.size, ShowcaseQuality::exportEnhanced), c.factor);
        EXPECT_EQ(showcaseSupersampleFactor(state, c.size, ShowcaseQuality::exportFast), 1);
    }
}

TEST(RendererShowcaseFrameRendererTest, EnhancedQualityAveragesJitteredCapturesWhenItCannotSupersample) {
    std::vector<QSize> sizes;
    auto backend = std::make_unique<SizeRecordingBackend>(sizes);
    SizeRecordingBackend& recorder = *backend;
    ShowcaseRenderer facade(std::move(backend));
    settle(facade.probe());
    RendererShowcaseFrameRenderer frames(facade);
    ShowcaseRenderState blurred;
    blurred.lens.dofScale = 0.5;
    const QByteArray resolved = settle(frames.renderFrame(blurred, QSize(6, 4), ShowcaseQuality::exportEnhanced));
    ASSERT_EQ(recorder.jittered.size(), 1u);
    EXPECT_EQ(recorder.jittered.back(), std::make_pair(QSize(6, 4), size_t{8}));
    ASSERT_EQ(resolved.size(), 6 * 4 * 4);
    EXPECT_EQ(static_cast<uint8_t>(resolved[0]), 188);
    EXPECT_EQ(static_cast<uint8_t>(resolved[3]), 255);
    EXPECT_TRUE(sizes.empty());
    settle(frames.renderFrame(blurred, QSize(6, 4), ShowcaseQuality::exportFast));
    EXPECT_EQ(recorder.jittered.size(), 1u);
    EXPECT_EQ(sizes.back(), QSize(6, 4));

    struct Case {
        double dofScale;
        QSize size;
        ShowcaseQuality quality;
        int captures;
    };
    const ShowcaseQuality enhanced = ShowcaseQuality::exportEnhanced;
    for (const Case& c : {Case{0, {1080, 1920}, enhanced, 1}, Case{0.5, {1080, 1920}, enhanced, 8},
                          Case{0.5, {1921, 1080}, enhanced, 4}, Case{0, {2160, 3840}, enhanced, 4},
                          Case{0.5, {1080, 1920}, ShowcaseQuality::exportFast, 1}}) {
        ShowcaseRenderState state;
        state.lens.dofScale = c.dofScale;
        EXPECT_EQ(showcaseCaptureCount(state, c.size, c.quality), c.captures)
            << c.size.width() << "x" << c.size.height();
    }
}

}  // namespace
}  // namespace vd
