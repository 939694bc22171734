// The real program as an AI agent meets it over its MCP endpoint: tool calls are answered while
// the 3D scene is still coming up, and the memory of video exports with a video on the device
// screen goes back once they end.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kSceneCapMs = 180000;
const QByteArray kSceneShown = "the 3D scene is on screen";

class AgentRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
};

TEST_F(AgentRoad, AnswersAToolCallWhileTheSceneIsStillLoading) {
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    double took = 0;
    const QJsonObject answer = program.callTool(QStringLiteral("get_project"), {}, 60000, &took);
    // What the program had logged by the time its answer was read.
    const QByteArray logAtAnswer = program.log();
    ASSERT_EQ(answer.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("name")),
              QStringLiteral("Untitled"))
        << QJsonDocument(answer).toJson().toStdString();
    std::printf("first tools/call answered %.0f ms after the endpoint file appeared\n", took * 1000);
    EXPECT_FALSE(logAtAnswer.contains(kSceneShown)) << "the call waited for the scene";
    EXPECT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
}

// A two-second clip the host's decoder plays on the device screen, encoded as given.
bool writeScreenVideo(const QString& path,
                      const QStringList& encoding = {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")}) {
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                    QStringLiteral("-i"), QStringLiteral("testsrc2=size=1080x1920:rate=30:duration=2")} +
            encoding + QStringList{path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

// Points the Showcase's device screen at the video; the timeline's answer, or why not.
std::optional<std::string> showOnScreen(VireldeckProgram& program, const QString& video, int durationMs) {
    QJsonObject timeline = program.callTool(QStringLiteral("get_showcase"), {}, 60000)
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    if (timeline.isEmpty()) return "no Showcase timeline";
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = durationMs;
    settings[QStringLiteral("screen")] =
        QJsonObject{{QStringLiteral("mode"), QStringLiteral("video")}, {QStringLiteral("path"), video}};
    timeline[QStringLiteral("settings")] = settings;
    const QJsonObject written =
        program.callTool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}, 60000);
    if (written.value(QStringLiteral("isError")).toBool()) return QJsonDocument(written).toJson().toStdString();
    return std::nullopt;
}

TEST_F(AgentRoad, ThreeVideoExportsWithAVideoScreenGiveTheirMemoryBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    const QString video = program.home() + QStringLiteral("/screen.mp4");
    program.start();
    ASSERT_TRUE(writeScreenVideo(video));
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    const long idle = program.settledResidentKb();

    // The shortest video the timeline takes (one second), with the clip on the device screen.
    const std::optional<std::string> refused = showOnScreen(program, video, 1000);
    ASSERT_FALSE(refused) << *refused;

    long peak = idle;
    for (int i = 0; i < 3; ++i) {
        const QJsonObject rendered = program.callTool(QStringLiteral("render_appicon_showcase"),
                                                      {{QStringLiteral("format"), QStringLiteral("mp4")}}, 600000);
        const QString path =
            rendered.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("path")).toString();
        ASSERT_TRUE(QFile::exists(path)) << i << QJsonDocument(rendered).toJson().toStdString();
        peak = std::max(peak, program.residentKb());
    }
    const long limit = idle + 300 * 1024;
    long after = program.residentKb();
    const bool returned = QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after <= limit;
        },
        60000);
    std::printf("resident memory: idle %ld MB, after each export up to %ld MB, after three exports %ld MB\n",
                idle / 1024, peak / 1024, after / 1024);
    EXPECT_TRUE(returned) << "after three exports " << after / 1024 << " MB, idle " << idle / 1024 << " MB";
}

// Saving streams the screen video from its file into the project on a thread of the save's own:
// resident memory grows far less than the video, and the window goes on answering while the file
// is written; the file another reader opens holds the video whole.
TEST_F(AgentRoad, SavingALargeScreenVideoStreamsItWhileTheWindowAnswers) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    // Two seconds of noisy frames as Motion JPEG at its finest: about 100 MB, quick to make. The
    // live viewport's memory swings by some tens of megabytes while it plays the clip.
    const QString video = program.home() + QStringLiteral("/screen.mov");
    ASSERT_TRUE(writeScreenVideo(
        video, {QStringLiteral("-t"), QStringLiteral("2"), QStringLiteral("-vf"),
                QStringLiteral("noise=alls=60:allf=t"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                QStringLiteral("-q:v"), QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p")}));
    const long videoKb = QFileInfo(video).size() / 1024;
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    const std::optional<std::string> refused = showOnScreen(program, video, 2000);
    ASSERT_FALSE(refused) << *refused;
    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    const long before = program.settledResidentKb();

    // The save runs on its own connection while this thread samples resident memory.
    const QString target = program.home() + QStringLiteral("/Streamed.vireldeck");
    std::atomic<bool> saving = true;
    QJsonObject saved;
    const vd::test::WindowProbe::Mark start = probe.mark();
    std::thread save([&] {
        saved = program.callTool(QStringLiteral("save_project"), {{QStringLiteral("path"), target}}, 600000);
        saving = false;
    });
    long peak = before;
    QTest::qWaitFor(
        [&] {
            peak = std::max(peak, program.residentKb());
            return !saving;
        },
        600000);
    save.join();
    const int answered = probe.answeredCount();
    probe.stop();
    ASSERT_FALSE(saved.value(QStringLiteral("isError")).toBool()) << QJsonDocument(saved).toJson().toStdString();
    std::printf("a %ld MB screen video saved: resident memory %ld MB before, peak %ld MB during; window: %s\n",
                videoKb / 1024, before / 1024, peak / 1024, probe.summary(start).c_str());
    EXPECT_LT(peak - before, videoKb / 2) << "the video was streamed, not held";
    // Generous: the bound must hold on a loaded machine; a save on the UI thread froze it for seconds.
    EXPECT_LT(probe.worstSinceMs(start), 3000) << probe.summary(start);
    EXPECT_GT(answered, 0);

    QProcess check;
    check.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(max(i.file_size for i in z.infolist() if i.filename.startswith("media/")))
)"),
                                            target});
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.readAllStandardOutput().trimmed().toLongLong(), QFileInfo(video).size())
        << check.readAllStandardError().toStdString();
}

}  // namespace
