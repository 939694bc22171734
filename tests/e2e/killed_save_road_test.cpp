// The real program killed (SIGKILL) while it saves a project with a large screen video, twenty
// times at moments spread over a save: the project file is always the one saved before or the
// one being saved, whole, never a broken one, and the next start sweeps away what the killed
// saves left beside it.
#include "road_support.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kRounds = 20;
constexpr int kSaveCapMs = 600000;

QByteArray sha1Of(const QString& path) {
    QFile file(path);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !digest.addData(&file)) return {};
    return digest.result();
}

// Empty when Python's zipfile finds the package and the editor project inside it whole, with the
// screen video's bytes; else what it found wrong.
std::string brokenPackage(const QString& project, qint64 videoBytes) {
    QProcess check;
    check.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import io, sys, zipfile
outer = zipfile.ZipFile(sys.argv[1])
assert outer.testzip() is None, "a damaged entry"
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
assert inner.testzip() is None, "a damaged entry in the editor project"
media = [i.file_size for i in outer.infolist() if i.filename.startswith("media/")]
assert media == [int(sys.argv[2])], "media of %s bytes" % media
)"),
                                            project, QString::number(videoBytes)});
    if (!check.waitForFinished(120000)) return "the check did not end";
    if (check.exitCode() == 0) return {};
    return check.readAllStandardError().toStdString();
}

// Starts the program and puts the video on its device screen for `durationMs`, which makes each
// round's file differ from the one before.
void startShowing(VireldeckProgram& program, const QString& video, int durationMs) {
    // A killed program leaves its endpoint file; its address would be read again.
    QFile::remove(program.home() + QStringLiteral("/.vireldeck/mcp.json"));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    std::optional<std::string> refused;
    // The Showcase's timeline comes a moment after the endpoint.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(refused = vd::test::showOnScreen(program, video, durationMs)); },
                                kProgramStartCapMs))
        << *refused;
}

TEST(KilledSaveRoad, AKillDuringASaveLeavesTheOldOrTheNewFileWhole) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    const QString video = program.home() + QStringLiteral("/screen.mov");
    ASSERT_TRUE(vd::test::writeLargeScreenVideo(video, 4));
    const qint64 videoBytes = QFileInfo(video).size();
    const QString folder = program.home() + QStringLiteral("/projects");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Killed.vireldeck");
    const QJsonObject path{{QStringLiteral("path"), target}};

    // A whole save first: the old file of the first round, and how long a save takes.
    startShowing(program, video, 2000);
    QElapsedTimer clock;
    clock.start();
    const QJsonObject first = program.callTool(QStringLiteral("save_project"), path, kSaveCapMs);
    const qint64 saveMs = clock.elapsed();
    ASSERT_FALSE(first.value(QStringLiteral("isError")).toBool()) << QJsonDocument(first).toJson().toStdString();
    ASSERT_EQ(brokenPackage(target, videoBytes), "");
    QByteArray last = sha1Of(target);

    int keptOld = 0;
    int tookNew = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        if (round > 0) startShowing(program, video, 2000 + 100 * round);
        std::thread save([&] { program.callTool(QStringLiteral("save_project"), path, kSaveCapMs); });
        // The moment of the kill is what each round varies: from early in the save to past the
        // first save's length, as a program just started saves more slowly, so the last rounds
        // fall on the file's replacement or after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(saveMs * 3 * (2 * round + 1) / (4 * kRounds)));
        program.process().kill();  // SIGKILL
        program.process().waitForFinished(60000);
        save.join();
        ASSERT_EQ(brokenPackage(target, videoBytes), "");
        const QByteArray now = sha1Of(target);
        (now == last ? keptOld : tookNew) += 1;
        last = now;
    }

    // The next start sweeps the temporary files of the killed saves from the project's folder.
    startShowing(program, video, 2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return vd::test::savesBeingWritten(folder).isEmpty(); }, 60000))
        << vd::test::savesBeingWritten(folder).join(QLatin1Char(' ')).toStdString();
    std::printf(
        "%d saves of a %lld MB screen video killed up to 1.5 times a save of %lld ms: %d left the old file, "
        "%d the new, all whole\n",
        kRounds, videoBytes / 1048576, saveMs, keptOld, tookNew);
}

}  // namespace
