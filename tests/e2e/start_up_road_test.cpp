// The real program started on a desktop whose settings answer slowly (a gsettings on PATH that
// takes three seconds: the window shows and the agent's first call is answered while it is still
// asked), and in a home where it can keep nothing (its data and cache folders cannot be made: the
// window comes and says why).
#include "road_support.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;
using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

// The stand-in notes when it was asked, in ms since the epoch; the program gives up on it first.
bool writeSlowGsettings(const QString& folder) {
    QFile script(folder + QStringLiteral("/gsettings"));
    if (!script.open(QIODevice::WriteOnly)) return false;
    script.write(QStringLiteral("#!/bin/sh\n"
                                "date +%s%3N > '%1/asked'\n"
                                "sleep 3\n"
                                "echo true\n")
                     .arg(folder)
                     .toUtf8());
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

qint64 markOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

TEST(StartUpRoad, ASlowDesktopSettingHoldsNeitherTheWindowNorTheAgent) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    QTemporaryDir bin;
    ASSERT_TRUE(writeSlowGsettings(bin.path()));
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    program.setEnvironment(QStringLiteral("PATH"), bin.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    // A GNOME desktop is asked through gsettings first.
    program.setEnvironment(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    program.start();

    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    const qint64 shown = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QJsonObject answer = program.callTool(QStringLiteral("get_project"), {}, 60000);
    const qint64 answered = QDateTime::currentMSecsSinceEpoch();
    ASSERT_FALSE(answer.isEmpty());
    const qint64 asked = markOf(bin.filePath(QStringLiteral("asked")));
    ASSERT_GT(asked, 0) << "the program never asked gsettings";
    const double worst = probe.worstMs();
    probe.stop();
    std::printf(
        "gsettings asked, answering 3 s later: the window showed %lld ms and the first call was answered %lld "
        "ms after it was asked; the window's worst wait while it started %.1f ms\n",
        shown - asked, answered - asked, worst);
    // Asked on the UI thread, the setting held start-up until the program gave up on it after two
    // seconds; the window and the agent's server came only then.
    EXPECT_LT(shown - asked, 2000) << "the window waited for gsettings";
    EXPECT_LT(answered - asked, 2000) << "the agent waited for gsettings";
}

// Where a folder should be, a file: no folder can be made under it, whoever the user is (root
// included, whom permissions would not stop).
TEST(StartUpRoad, AHomeWhereNothingCanBeKeptStillShowsTheWindowAndSaysWhy) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    const QString blocked = program.home() + QStringLiteral("/blocked");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder\n");
    file.close();
    program.setEnvironment(QStringLiteral("XDG_DATA_HOME"), blocked + QStringLiteral("/share"));
    program.setEnvironment(QStringLiteral("XDG_CACHE_HOME"), blocked + QStringLiteral("/cache"));
    program.start();

    vd::test::WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error() << "\n" << program.log().toStdString();
    const QByteArray said =
        "Nothing Vireldeck keeps can be stored - " + blocked.toUtf8() + "/share/Vireldeck/Vireldeck: Not a directory.";
    EXPECT_TRUE(program.waitForLog(said, kProgramStartCapMs)) << program.log().toStdString();
    // The agent is served and the program runs on without those stores.
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    EXPECT_FALSE(program.callTool(QStringLiteral("get_project"), {}, 60000).isEmpty());
    // The user's own work is still saved where the user says.
    const QString saved = program.home() + QStringLiteral("/Saved.vireldeck");
    const QJsonObject saving =
        program.callTool(QStringLiteral("save_project"), {{QStringLiteral("path"), saved}}, 60000);
    EXPECT_FALSE(saving.isEmpty() || saving.value(QStringLiteral("isError")).toBool()) << program.log().toStdString();
    EXPECT_TRUE(QFile::exists(saved));
    // A calm moment for the picture of the window, with its notice (the 3D scene needs the shipped
    // models' kept copies, which cannot be kept here).
    QTest::qWaitFor([&] { return probe.answeredCount() >= 40 && probe.worstSinceMs(probe.mark() - 1s) < 250; },
                    kProgramStartCapMs);
    const QString shot = vd::test::outputDir(QStringLiteral("e2e")) + QStringLiteral("/nothing_can_be_kept.png");
    QFile::remove(shot);
    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    EXPECT_FALSE(QImage(shot).isNull()) << "no screenshot at " << shot.toStdString();
    // And it quits as it always does, the project being saved.
    vd::test::pressKeys(probe.window(), QStringLiteral("ctrl+q"));
    probe.stop();
    QProcess& process = program.process();
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not quit";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << program.log().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.log().toStdString();
}

}  // namespace
