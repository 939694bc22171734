// The real program as an AI agent meets it over its MCP endpoint: tool calls are answered while
// the 3D scene is still coming up, and the memory of video exports with a video on the device
// screen goes back once they end.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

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

// A short clip the host's decoder plays on the device screen.
bool writeScreenVideo(const QString& path) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                                             QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("testsrc2=size=1080x1920:rate=30:duration=2"),
                                             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

// The resident memory once it has stayed within 8 MB for two seconds.
long settledResidentKb(VireldeckProgram& program) {
    long reference = program.residentKb();
    QElapsedTimer steady;
    steady.start();
    QTest::qWaitFor(
        [&] {
            const long now = program.residentKb();
            if (std::abs(now - reference) >= 8 * 1024) {
                reference = now;
                steady.restart();
            }
            return steady.elapsed() >= 2000;
        },
        60000);
    return program.residentKb();
}

TEST_F(AgentRoad, ThreeVideoExportsWithAVideoScreenGiveTheirMemoryBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    const QString video = program.home() + QStringLiteral("/screen.mp4");
    program.start();
    ASSERT_TRUE(writeScreenVideo(video));
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    const long idle = settledResidentKb(program);

    // The shortest video the timeline takes (one second), with the clip on the device screen.
    QJsonObject timeline = program.callTool(QStringLiteral("get_showcase"), {}, 60000)
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    ASSERT_FALSE(timeline.isEmpty());
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = 1000;
    settings[QStringLiteral("screen")] = QJsonObject{{QStringLiteral("mode"), QStringLiteral("video")},
                                                      {QStringLiteral("path"), video}};
    timeline[QStringLiteral("settings")] = settings;
    const QJsonObject written =
        program.callTool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}, 60000);
    ASSERT_FALSE(written.value(QStringLiteral("isError")).toBool()) << QJsonDocument(written).toJson().toStdString();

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

}  // namespace
