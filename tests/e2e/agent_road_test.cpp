// The real program as an AI agent meets it over its MCP endpoint: tool calls are answered while
// the 3D scene is still coming up, and the memory of video exports with a video on the device
// screen goes back once they end.
#include "road_support.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QDateTime>
#include <QDir>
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
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::kSceneCapMs;
using vd::test::kSceneShown;
using vd::test::VireldeckProgram;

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

TEST_F(AgentRoad, ThreeVideoExportsWithAVideoScreenGiveTheirMemoryBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    const QString video = program.home() + QStringLiteral("/screen.mp4");
    program.start();
    ASSERT_TRUE(vd::test::writeScreenVideo(video));
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    const long idle = program.settledResidentKb();

    // The shortest video the timeline takes (one second), with the clip on the device screen.
    const std::optional<std::string> refused = vd::test::showOnScreen(program, video, 1000);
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

// What a save did, from the moment it began until it had ended: the window's worst wait for an
// answer and the growth of resident memory over what it was before.
struct SaveFigures {
    double worstMs = 0;
    double agentWorstMs = 0;  // another agent's slowest get_project
    long growthKb = 0;
    std::string window;
};

// Starts a save and samples resident memory until `ended` says so (up to ten minutes).
SaveFigures measureSave(VireldeckProgram& program, const vd::test::WindowProbe& probe,
                        const std::function<void()>& begin, const std::function<bool()>& ended) {
    const long before = program.settledResidentKb();
    const vd::test::WindowProbe::Mark start = probe.mark();
    vd::test::AgentPinger agent(program);
    begin();
    long peak = before;
    const bool done = QTest::qWaitFor(
        [&] {
            peak = std::max(peak, program.residentKb());
            return ended();
        },
        600000);
    EXPECT_TRUE(done) << "the save did not end";
    const double agentWorstMs = agent.stop();
    return {probe.worstSinceMs(start), agentWorstMs, peak - before, probe.summary(start)};
}

// The media entry's size of a saved project, read by Python's zipfile after its own check.
long savedMediaBytes(const QString& project) {
    QProcess check;
    check.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(max(i.file_size for i in z.infolist() if i.filename.startswith("media/")))
)"),
                                            project});
    if (!check.waitForFinished(120000)) return -1;
    return check.readAllStandardOutput().trimmed().toLong();
}

// Saving streams the screen video from its file into the project on a thread of the save's own,
// whether the agent saves or the window's Save does: resident memory grows far less than the
// video, the window goes on answering while the file is written, and the file another reader
// opens holds the video whole.
TEST_F(AgentRoad, SavingALargeScreenVideoStreamsItWhileTheWindowAnswers) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    // About 200 MB, which a save that held the video would show many times over the live
    // viewport's own memory swings of some tens of megabytes.
    const QString video = program.home() + QStringLiteral("/screen.mov");
    ASSERT_TRUE(vd::test::writeLargeScreenVideo(video, 4));
    const long videoKb = QFileInfo(video).size() / 1024;
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    const std::optional<std::string> refused = vd::test::showOnScreen(program, video, 2000);
    ASSERT_FALSE(refused) << *refused;
    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(vd::test::waitForTemplatePreviews(program));
    ASSERT_TRUE(vd::test::waitForCalmWindow(probe)) << probe.summary();

    // The agent saves on its own connection.
    const QString target = program.home() + QStringLiteral("/Streamed.vireldeck");
    std::atomic<bool> saving = true;
    QJsonObject saved;
    std::thread save;
    const SaveFigures agent = measureSave(
        program, probe,
        [&] {
            save = std::thread([&] {
                saved = program.callTool(QStringLiteral("save_project"), {{QStringLiteral("path"), target}}, 600000);
                saving = false;
            });
        },
        [&] { return !saving; });
    save.join();
    ASSERT_FALSE(saved.value(QStringLiteral("isError")).toBool()) << QJsonDocument(saved).toJson().toStdString();
    EXPECT_EQ(savedMediaBytes(target), QFileInfo(video).size());

    // An edit, then the window's Save (Ctrl+S) over the same file.
    ASSERT_FALSE(vd::test::showOnScreen(program, video, 3000));
    const std::uint32_t window = probe.window();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return vd::test::windowTitle(window).startsWith(QStringLiteral("Streamed*")); }, 60000))
        << vd::test::windowTitle(window).toStdString();
    ASSERT_TRUE(vd::test::waitForCalmWindow(probe)) << probe.summary();
    const SaveFigures person = measureSave(
        program, probe, [&] { vd::test::pressKeys(window, QStringLiteral("ctrl+s")); },
        [&] { return vd::test::windowTitle(window) == QStringLiteral("Streamed - Vireldeck"); });
    probe.stop();
    EXPECT_EQ(savedMediaBytes(target), QFileInfo(video).size());

    // An edit made while the save thread writes the file is not in it, so it stays unsaved. The
    // window's Save leaves the agent's server free to take the edit meanwhile; the save has ended
    // once it has put the file at the top of the recent projects again.
    const QString recents = vd::test::recentProjectsFile(program);
    ASSERT_FALSE(recents.isEmpty());
    const QDateTime listed = QFileInfo(recents).lastModified();
    vd::test::pressKeys(window, QStringLiteral("ctrl+s"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vd::test::savesBeingWritten(program.home()).isEmpty(); }, 600000))
        << "no save was seen writing";
    const std::optional<std::string> edited = vd::test::showOnScreen(program, video, 2500);
    ASSERT_FALSE(edited) << *edited;
    ASSERT_FALSE(vd::test::savesBeingWritten(program.home()).isEmpty()) << "the edit came after the save";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(recents).lastModified() != listed; }, 600000));
    const QJsonObject status = program.callTool(QStringLiteral("get_project"), {}, 60000);
    EXPECT_TRUE(status.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("unsaved")).toBool())
        << QJsonDocument(status).toJson().toStdString();
    EXPECT_EQ(vd::test::windowTitle(window), QStringLiteral("Streamed* - Vireldeck"));

    std::printf(
        "a %ld MB screen video saved through save_project: resident memory grew %ld MB; another agent's "
        "slowest get_project %.1f ms; window: %s\n",
        videoKb / 1024, agent.growthKb / 1024, agent.agentWorstMs, agent.window.c_str());
    std::printf(
        "the same saved through the window's Save: resident memory grew %ld MB; another agent's slowest "
        "get_project %.1f ms; window: %s\n",
        person.growthKb / 1024, person.agentWorstMs, person.window.c_str());
    for (const SaveFigures& figures : {agent, person}) {
        EXPECT_LT(figures.growthKb, videoKb / 2) << "the video was streamed, not held";
        // Generous: the bound must hold on a loaded machine, where the worst wait seen was some tens
        // of milliseconds; a save on the UI thread froze the window for two seconds and more.
        EXPECT_LT(figures.worstMs, 1000) << figures.window;
    }
    // The agent's server serves one request at a time, so another agent's calls wait for the
    // agent's own save to end; during the window's save it answers them.
    EXPECT_LT(person.agentWorstMs, 1000);
}

}  // namespace
