// The open project replaced from outside in the real program: the agent cannot open or start a
// project while the window exports a video from the open one, and the export ends with every
// frame.
#include "road_support.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::kSceneCapMs;
using vd::test::kSceneShown;
using vd::test::VireldeckProgram;

constexpr int kReplaceCapMs = 120000;

QString codeOf(const QJsonObject& answer) {
    return answer.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("code")).toString();
}

class ProjectReplaceRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
    }

    QJsonObject call(const QString& tool, const QJsonObject& arguments = {}) {
        return program.callTool(tool, arguments, kReplaceCapMs);
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
};

// The window's Export Video (Ctrl+Alt+Shift+W) into `path`, answered in its file dialog as a
// person types a path; false when no dialog came.
bool exportVideoFromTheWindow(std::uint32_t window, const QString& path) {
    vd::test::pressKeys(window, QStringLiteral("ctrl+alt+shift+w"));
    QString dialog;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = vd::test::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                        QStringLiteral("^Export Video$")})
                         .section(QLatin1Char('\n'), 0, 0);
            return !dialog.isEmpty();
        },
        60000);
    if (!shown) return false;
    vd::test::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog});
    vd::test::xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a")});
    vd::test::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), path});
    vd::test::xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
    return true;
}

// The frames ffprobe decodes from the video, -1 when it cannot read it.
int decodedFrames(const QString& path) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                                            QStringLiteral("-show_streams"), QStringLiteral("-of"), QStringLiteral("json"),
                                            path});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return -1;
    const QJsonArray streams =
        QJsonDocument::fromJson(probe.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
    return streams.isEmpty() ? -1 : streams.first().toObject().value(QStringLiteral("nb_read_frames")).toString().toInt();
}

TEST_F(ProjectReplaceRoad, OpeningOrStartingAProjectDuringAWindowExportIsRefusedAndTheExportKeepsEveryFrame) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty()) GTEST_SKIP() << "ffprobe is not installed";
    // Another project to open, then the open one: a second long at 30 frames a second, unsaved.
    const QString other = program.home() + QStringLiteral("/Other.vireldeck");
    ASSERT_FALSE(call(QStringLiteral("save_project"), {{QStringLiteral("path"), other}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    ASSERT_FALSE(call(QStringLiteral("save_project"), {{QStringLiteral("path"), program.home() + QStringLiteral("/Exported.vireldeck")}})
                     .value(QStringLiteral("isError"))
                     .toBool());
    QJsonObject timeline = call(QStringLiteral("get_showcase"))
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = 1000;
    settings[QStringLiteral("fps")] = 30;
    timeline[QStringLiteral("settings")] = settings;
    ASSERT_FALSE(call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}})
                     .value(QStringLiteral("isError"))
                     .toBool());

    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    const QString video = program.home() + QStringLiteral("/exported.mp4");
    ASSERT_TRUE(exportVideoFromTheWindow(probe.window(), video)) << "no export dialog";

    // Until the export begins the agent hears of the unsaved changes; then it is busy.
    QJsonObject opening;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            opening = call(QStringLiteral("open_project"), {{QStringLiteral("path"), other}});
            return codeOf(opening) != QStringLiteral("unsaved_changes");
        },
        kReplaceCapMs));
    const QJsonObject starting = call(QStringLiteral("new_project"));
    // The export has ended once the agent hears of the unsaved changes again.
    QJsonObject after;
    const bool ended = QTest::qWaitFor(
        [&] {
            after = call(QStringLiteral("new_project"));
            return codeOf(after) != QStringLiteral("export_running");
        },
        600000);
    const int frames = decodedFrames(video);
    const QString open =
        call(QStringLiteral("get_project")).value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("path")).toString();
    std::printf("during the window's export: open_project answered \"%s\", new_project \"%s\"; the video has %d "
                "frames\n",
                qPrintable(codeOf(opening)), qPrintable(codeOf(starting)), frames);
    EXPECT_EQ(codeOf(opening), QStringLiteral("export_running")) << QJsonDocument(opening).toJson().toStdString();
    EXPECT_EQ(codeOf(starting), QStringLiteral("export_running")) << QJsonDocument(starting).toJson().toStdString();
    EXPECT_TRUE(ended);
    EXPECT_EQ(codeOf(after), QStringLiteral("unsaved_changes")) << QJsonDocument(after).toJson().toStdString();
    EXPECT_EQ(frames, 31) << "a second at 30 frames a second, both ends included";
    EXPECT_TRUE(open.endsWith(QStringLiteral("/Exported.vireldeck"))) << open.toStdString();
}

}  // namespace
