// The exporter with a scripted scene and renderer, streaming into the host's real encoder:
// the files it writes are judged by ffprobe and pngcheck.
#include "services/export/showcase/showcase_exporter.h"
#include "services/export/showcase/showcase_export_size.h"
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
    void showIcon(const QImage& icon) override { calls.push_back("icon " + std::to_string(icon.width())); }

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
    Task<void> endExport() override {
        ++ended;
        co_return;
    }
    std::vector<QSize> sizes;
    ShowcaseQuality quality = ShowcaseQuality::exportFast;
    uint8_t alpha = 255;
    bool striped = false;
    int ended = 0;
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

// A design whose picture changes every 400 ms: each frame asks for the icon of its own time, and
// the scene is given one only when it changed, before that frame's scene is applied.
TEST_F(ShowcaseExporterTest, EachFrameShowsTheIconOfItsOwnTime) {
    std::vector<int64_t> asked;
    ShowcaseExportDesign design;
    design.iconAt = [&asked](int64_t tMs) -> Task<std::optional<QImage>> {
        asked.push_back(tMs);
        const bool changed = asked.size() == 1 || (tMs / 400 != asked[asked.size() - 2] / 400);
        if (!changed) co_return std::nullopt;
        co_return QImage(int(tMs / 400) + 1, 1, QImage::Format_RGBA8888_Premultiplied);
    };
    ShowcaseExporter moving{scene, renderer, video, std::move(design)};
    settle(moving.exportVideo(timeline(ShowcaseAspect::square, 1000, 30), ShowcaseStage{},
                              std::make_shared<VideoExportCancelToken>(), {}, {}, path("moving.mp4"),
                              ShowcaseExportResolution::p1080, false));
    std::vector<std::string> expected{"settled"};
    int64_t shown = -1;
    for (const int64_t t : showcaseFrameTimes(1000, 30)) {
        if (t / 400 != shown) expected.push_back("icon " + std::to_string((shown = t / 400) + 1));
        expected.push_back("apply " + std::to_string(t));
    }
    EXPECT_EQ(asked.size(), showcaseFrameTimes(1000, 30).size());
    EXPECT_EQ(scene.calls, expected);
    settle(moving.exportFrame(timeline(ShowcaseAspect::square, 1000, 10), ShowcaseStage{}, 900, path("moving.png"),
                              ShowcaseExportResolution::p1080));
    EXPECT_EQ(asked.back(), 900) << "a still shows the icon of its own moment";
}

// A still carries the design's EXIF block and XMP packet as pngcheck reads them, beside the profile.
TEST_F(ShowcaseExporterTest, AStillCarriesTheDesignsMetadata) {
    ShowcaseExportDesign design;
    design.metadata.exif = QByteArray("II*\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00", 14);
    design.metadata.xmp = QByteArray("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    ShowcaseExporter described{scene, renderer, video, std::move(design)};
    settle(described.exportFrame(timeline(ShowcaseAspect::square, 1000, 30), ShowcaseStage{}, 0, path("meta.png"),
                                 ShowcaseExportResolution::p1080));
    const QString report = run("pngcheck", {"-v", temp.filePath("meta.png")});
    EXPECT_TRUE(report.contains("chunk iCCP")) << report.toStdString();
    EXPECT_TRUE(report.contains("chunk eXIf")) << report.toStdString();
    EXPECT_TRUE(report.contains("chunk iTXt")) << report.toStdString();
    EXPECT_TRUE(report.contains("XML:com.adobe.xmp")) << report.toStdString();
}

// Records which captures it is asked for; everything else as the renderer's own fake.
class CaptureRecordingBackend : public test::FakeShowcaseBackend {
  public:
    Task<QByteArray> renderFrame(ShowcaseRenderState, QSize size) override {
        captures.emplace_back("plain", size);
        co_return QByteArray(qsizetype{size.width()} * size.height() * 4, static_cast<char>(255));
    }
    Task<QByteArray> renderEnhancedFrame(ShowcaseRenderState, QSize size) override {
        captures.emplace_back("enhanced", size);
        co_return QByteArray(qsizetype{size.width()} * size.height() * 4, static_cast<char>(255));
    }
    std::vector<std::pair<std::string, QSize>> captures{};
};

TEST(RendererShowcaseFrameRendererTest, EveryFrameIsOneCaptureAtTheExportSizeWhateverItsBlurAndSize) {
    auto backend = std::make_unique<CaptureRecordingBackend>();
    CaptureRecordingBackend& recorder = *backend;
    ShowcaseRenderer facade(std::move(backend));
    settle(facade.probe());
    RendererShowcaseFrameRenderer frames(facade);
    struct Case {
        double dofScale;
        QSize size;
    };
    for (const Case& c : {Case{0, {1080, 1920}}, Case{0.5, {1080, 1920}}, Case{0.5, {1921, 1080}},
                          Case{0, {2160, 3840}}, Case{0, {6, 4}}}) {
        ShowcaseRenderState state;
        state.lens.dofScale = c.dofScale;
        for (const ShowcaseQuality quality : {ShowcaseQuality::exportEnhanced, ShowcaseQuality::exportFast}) {
            recorder.captures.clear();
            const QByteArray frame = settle(frames.renderFrame(state, c.size, quality));
            const std::string kind = quality == ShowcaseQuality::exportEnhanced ? "enhanced" : "plain";
            EXPECT_EQ(recorder.captures, (std::vector<std::pair<std::string, QSize>>{{kind, c.size}}))
                << c.size.width() << "x" << c.size.height() << " blur " << c.dofScale;
            EXPECT_EQ(frame.size(), qsizetype{c.size.width()} * c.size.height() * 4);
        }
    }
}

TEST_F(ShowcaseExporterTest, EveryExportEndsOnceWhateverBecomesOfIt) {
    const ShowcaseTimeline t = timeline(ShowcaseAspect::square, 1000, 30);
    settle(exporter.exportFrame(t, ShowcaseStage{}, 0, path("still.png"), ShowcaseExportResolution::p1080));
    EXPECT_EQ(renderer.ended, 1);
    settle(exporter.exportVideo(t, ShowcaseStage{}, std::make_shared<VideoExportCancelToken>(), {}, {},
                                path("clip.mp4"), ShowcaseExportResolution::p1080, false));
    EXPECT_EQ(renderer.ended, 2);
    scene.failAt = 33;
    EXPECT_THROW(settle(exporter.exportVideo(t, ShowcaseStage{}, std::make_shared<VideoExportCancelToken>(), {}, {},
                                             path("broken.mp4"), ShowcaseExportResolution::p1080)),
                 ShowcaseExportSceneError);
    EXPECT_EQ(renderer.ended, 3);
    scene.failAt = 0;
    EXPECT_THROW(settle(exporter.exportFrame(t, ShowcaseStage{}, 0, path("broken.png"),
                                             ShowcaseExportResolution::p1080)),
                 ShowcaseExportSceneError);
    EXPECT_EQ(renderer.ended, 4);
    EXPECT_FALSE(QFile::exists(temp.filePath("broken.png")));
}

}  // namespace
}  // namespace vd
