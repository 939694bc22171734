// The doors of the real program that others may knock at: the socket a further start hands its
// command line to, the port the agent's bridge reaches, and the partial video an export writes.
// A stranger or a trickling squatter is sent nothing and holds nobody for longer than its budget, a
// request naming two hosts is refused, and an export killed on the way leaves nothing after the next
// start; the window answers all the while and nothing of the user's changes.
#include "support/stranger_at_path.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/untrusted_files/squatted_port_fixture.h"
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: the suite's files are compiled as one.
namespace vd::test::doors {
namespace {

using namespace std::chrono_literals;

constexpr double kWorstFreezeMs = 250;
constexpr long kPeakOverKb = 1024L * 1024;
// The bridge's 30 s proof deadline and room for node to start on a busy machine; before, a
// trickling squatter had the bridge give no answer in 75 s.
constexpr int kBridgeBudgetMs = 60000;
constexpr int kCalmCapMs = 90000;

// What a row works with besides the suite's run: the window's probe and the memory before the row,
// which a row that starts its program again takes anew.
struct DoorRun {
    UntrustedRun& files;
    WindowProbe& probe;
    WindowProbe::Mark since;
    long residentBeforeKb = 0;

    VireldeckProgram& program() { return files.program(); }
    // Waits for a calm second of the program's window and measures from there.
    bool calm() {
        const bool calmed = QTest::qWaitFor(
            [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < kWorstFreezeMs; },
            kCalmCapMs);
        residentBeforeKb = program().settledResidentKb();
        program().restartPeakResident();
        since = probe.mark();
        return calmed;
    }
};

// A row: what it does and what the one it met was told, which must hold `says`. A row whose
// fixture must be in place before its program starts has `beforeStart`, and gets a program of its own.
struct DoorRow {
    const char* name;
    std::function<QString(DoorRun&)> run;
    const char* says;
    std::function<void(UntrustedRun&)> beforeStart = nullptr;
};

QString nodeOrSkip() {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) UntrustedRun::skip("the bridge runs under node, which is not installed");
    return node;
}

QString bridgeScript(DoorRun& run) {
    return run.program().home() + QStringLiteral("/.vireldeck/bridge/tessaryn_stdio_bridge.mjs");
}

// A stranger's listener at the instance socket, bound while the runtime folder was open to it.
void strangerAtTheInstanceSocket(UntrustedRun& run) {
    if (::geteuid() != 0) run.skip("a socket of another user takes root to make");
    const QByteArray runtime = QFile::encodeName(run.program().runtimeHome());
    ASSERT_EQ(::chmod(runtime.constData(), 0777), 0);
    auto stranger = std::make_shared<StrangerAtPath>(run.program().runtimeHome() + "/vireldeck-instance",
                                                     StrangerAtPath::Holds::socket);
    ASSERT_EQ(::chmod(runtime.constData(), 0700), 0);
    ASSERT_TRUE(stranger->ready());
    run.atEnd([stranger] { EXPECT_EQ(stranger->seen(), QByteArray()) << "the stranger was sent the start's request"; });
}

QString startBesideAStrangersInstanceSocket(DoorRun& run) {
    const QByteArray line = "which another user held, from this user's own folder";
    EXPECT_TRUE(run.program().waitForLog(line, 60000));
    struct stat info {};
    const QByteArray socket = QFile::encodeName(run.program().runtimeHome() + "/vireldeck-instance");
    EXPECT_TRUE(::lstat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid())
        << "the program took the socket for further starts";
    return QString::fromUtf8(run.program().log());
}

// Squatters that trickle their answer to the proof, each met by a bridge of its own at the same time.
QString callThroughTheBridgeWhileSquattersTrickle(DoorRun& run) {
    const QString node = nodeOrSkip();
    struct Trickler {
        PortSquatter::Answer answer;
        const char* says;
    };
    const Trickler tricklers[] = {
        {PortSquatter::Answer::headerByteByByte, "without finishing its answer"},
        {PortSquatter::Answer::bodyByteByByte, "without finishing its answer"},
        {PortSquatter::Answer::endlessChunks, "without finishing its answer"},
        {PortSquatter::Answer::continueForEver, "answered only with interim responses"},
    };
    std::vector<std::unique_ptr<PortSquatter>> squatters;
    std::vector<std::unique_ptr<AgentBridge>> bridges;
    for (const Trickler& trickler : tricklers) {
        const QString home = run.files.path(QString::number(squatters.size()));
        squatters.push_back(std::make_unique<PortSquatter>());
        EXPECT_TRUE(squatters.back()->listen(trickler.answer));
        EXPECT_TRUE(writeEndpointOfAnEndedRun(home, squatters.back()->port()));
        bridges.push_back(std::make_unique<AgentBridge>());
        EXPECT_TRUE(bridges.back()->start(node, bridgeScript(run), home));
    }
    QElapsedTimer clock;
    clock.start();
    for (const auto& bridge : bridges) bridge->sendCall(QStringLiteral("get_project"));
    QString told;
    for (size_t i = 0; i < bridges.size(); ++i) {
        const QJsonObject answer = bridges[i]->awaitAnswer(int(std::max<qint64>(1, kBridgeBudgetMs - clock.elapsed())));
        const QString text = answerText(answer);
        EXPECT_TRUE(isError(answer) && text.contains(QString::fromLatin1(tricklers[i].says))) << dump(answer);
        EXPECT_FALSE(squatters[i]->seen().toLower().contains("authorization")) << squatters[i]->seen().toStdString();
        EXPECT_FALSE(squatters[i]->seen().contains("get_project")) << squatters[i]->seen().toStdString();
        told += text + QLatin1Char('\n');
    }
    std::printf("the trickling squatters' bridges all answered in %.1f s\n", double(clock.elapsed()) / 1000);
    return told;
}

QString callThroughTheBridgeWithAPipeAsItsEndpointFile(DoorRun& run) {
    const QString node = nodeOrSkip();
    const QString endpoint = run.files.path(QStringLiteral(".vireldeck/mcp.json"));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(endpoint).path()));
    EXPECT_EQ(::mkfifo(QFile::encodeName(endpoint).constData(), 0600), 0);
    AgentBridge bridge;
    EXPECT_TRUE(bridge.start(node, bridgeScript(run), run.files.folder()));
    QElapsedTimer clock;
    clock.start();
    const QJsonObject answer = bridge.callTool(QStringLiteral("get_project"), kBridgeBudgetMs);
    EXPECT_LT(clock.elapsed(), 20000) << "the bridge waited on the pipe";
    return answerText(answer);
}

// A request with the token whose head names the program's host and then another.
QString postWithTwoHostHeaders(DoorRun& run) {
    QFile file(run.program().home() + QStringLiteral("/.vireldeck/mcp.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject endpoint = QJsonDocument::fromJson(file.readAll()).object();
    const quint16 port = quint16(QUrl(endpoint.value(QStringLiteral("url")).toString()).port());
    const QByteArray body = R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_project"}})";
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    EXPECT_TRUE(socket.waitForConnected(10000));
    socket.write("POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nHost: evil.example\r\nAuthorization: Bearer " +
                 endpoint.value(QStringLiteral("token")).toString().toUtf8() +
                 "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\n\r\n" + body);
    QByteArray answer;
    QTest::qWaitFor(
        [&] {
            socket.waitForReadyRead(100);
            answer += socket.readAll();
            return answer.contains("\r\n\r\n") || socket.state() != QAbstractSocket::ConnectedState;
        },
        10000);
    EXPECT_FALSE(answer.contains("get_project") || answer.contains("\"result\"")) << answer.toStdString();
    return QString::fromUtf8(answer.left(answer.indexOf("\r\n")));
}

// The partial video an MP4 render writes, under the program's data folder; empty while there is none.
QString partialExportIn(const QString& home) {
    QDirIterator files(home + QStringLiteral("/.local/share"), {QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

QString killTheProgramDuringAnMp4Render(DoorRun& run) {
    VireldeckProgram& program = run.program();
    std::thread render([&] {
        program.callTool(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("mp4")}},
                         kCallCapMs);
    });
    QString partial;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(partial = partialExportIn(program.home())).isEmpty(); }, kCallCapMs));
    // The window is not what this row measures while the video renders.
    run.probe.stop();
    if (partial.isEmpty()) {
        render.join();
        return {};
    }
    // The user's own files beside it, one named like a partial.
    const QString folder = QFileInfo(partial).path();
    for (const QString& name : {QStringLiteral("Earlier.mp4"), QStringLiteral(".notes.mp4.0123456789abcdef.part")}) {
        QFile mine(folder + QLatin1Char('/') + name);
        EXPECT_TRUE(mine.open(QIODevice::WriteOnly) && mine.write("the user's own") > 0);
        mine.close();
        run.files.keep(mine.fileName());
    }
    program.process().kill();
    EXPECT_TRUE(program.process().waitForFinished(30000));
    render.join();
    EXPECT_TRUE(QFile::exists(partial)) << "the kill left no partial: the row shows nothing";
    // The endpoint file the killed run left would name its port until the new run writes its own.
    QFile::remove(program.home() + QStringLiteral("/.vireldeck/mcp.json"));
    // The next start finds the settings the killed run left, which a start of the harness would reset.
    const QString settings = run.files.path(QStringLiteral("config"));
    EXPECT_TRUE(QDir().mkpath(settings + QStringLiteral("/Vireldeck")));
    EXPECT_TRUE(QFile::copy(program.configHome() + QStringLiteral("/Vireldeck/Vireldeck.ini"),
                            settings + QStringLiteral("/Vireldeck/Vireldeck.ini")));
    program.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), settings);
    QElapsedTimer clock;
    clock.start();
    program.start();
    EXPECT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const double started = double(clock.elapsed()) / 1000;
    const bool swept = QTest::qWaitFor([&] { return !QFile::exists(partial); }, 30000);
    EXPECT_TRUE(swept) << partial.toStdString() << " is still there after the start";
    std::printf("started again in %.1f s, the partial %s %.1f s after the start\n", started,
                swept ? "swept" : "still there", double(clock.elapsed()) / 1000);
    EXPECT_TRUE(run.probe.start(program.process().processId())) << run.probe.error();
    EXPECT_TRUE(run.calm()) << run.probe.summary();
    return swept ? QStringLiteral("the partial export was swept at the start") : QString();
}

const DoorRow kRows[] = {
    {"StartBesideAStrangersInstanceSocket", startBesideAStrangersInstanceSocket, "which another user held",
     strangerAtTheInstanceSocket},
    {"CallThroughTheBridgeWhileSquattersTrickle", callThroughTheBridgeWhileSquattersTrickle,
     "so nothing was sent to it"},
    {"CallThroughTheBridgeWithAPipeAsItsEndpointFile", callThroughTheBridgeWithAPipeAsItsEndpointFile,
     "mcp.json is not a regular file, so it was not read"},
    {"PostWithTwoHostHeaders", postWithTwoHostHeaders, "HTTP/1.1 400 "},
    {"KillTheProgramDuringAnMp4Render", killTheProgramDuringAnMp4Render, "the partial export was swept",
     [](UntrustedRun&) {}},
};

bool chosen(const DoorRow& row) {
    const QString names = qEnvironmentVariable("VD_UNTRUSTED_ROWS");
    return names.isEmpty() || names.split(QLatin1Char(',')).contains(QString::fromLatin1(row.name));
}

bool startProgram(VireldeckProgram& program) {
    program.start();
    return program.waitForEndpoint(kProgramStartCapMs);
}

void judge(const DoorRow& row, DoorRun& run, const QString& told, double seconds) {
    EXPECT_TRUE(told.contains(QString::fromUtf8(row.says))) << told.toStdString();
    EXPECT_EQ(run.files.changedKept(), "");
    EXPECT_FALSE(run.files.call(QStringLiteral("get_project"), {}, 30000).isEmpty()) << "the server no longer answers";
    const double worst = run.probe.worstSinceMs(run.since);
    EXPECT_LT(worst, kWorstFreezeMs) << run.probe.summary(run.since);
    const long grown = run.program().peakResidentKb() - run.residentBeforeKb;
    EXPECT_LT(grown, kPeakOverKb);
    std::printf("%s: answered in %.1f s, the window's worst wait %.0f ms, peak +%ld MB: %s\n", row.name, seconds, worst,
                grown / 1024, told.left(300).toLocal8Bit().data());
}

// One row, on the shared program or a program of its own; a row that fails to start ends alone.
void runRow(const DoorRow& row, VireldeckProgram& shared, int& skipped) {
    std::unique_ptr<VireldeckProgram> own;
    if (row.beforeStart) own = std::make_unique<VireldeckProgram>(buildPath(VD_VIRELDECK_BINARY));
    VireldeckProgram& program = own ? *own : shared;
    try {
        UntrustedRun files(program, program.home() + QStringLiteral("/rows/") + QString::fromLatin1(row.name));
        if (own) {
            const bool failedBefore = ::testing::Test::HasFatalFailure();
            row.beforeStart(files);
            if (!failedBefore && ::testing::Test::HasFatalFailure()) return;
            ASSERT_TRUE(startProgram(*own)) << own->log().toStdString();
        }
        WindowProbe probe;
        ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
        DoorRun run{files, probe, {}};
        ASSERT_TRUE(run.calm()) << probe.summary();
        QElapsedTimer clock;
        clock.start();
        const QString told = row.run(run);
        judge(row, run, told, double(clock.elapsed()) / 1000);
    } catch (const UntrustedRowSkipped& skip) {
        ++skipped;
        std::printf("%s: skipped - %s\n", row.name, skip.why.c_str());
    }
    if (::testing::Test::HasFailure()) std::printf("%s\n", program.log().right(3000).toStdString().c_str());
}

TEST(UntrustedFiles, StrangersAtTheProgramsDoorsAreSentNothingAndHoldNobody) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram shared(buildPath(VD_VIRELDECK_BINARY));
    ASSERT_TRUE(startProgram(shared)) << shared.log().toStdString();
    int skipped = 0;
    for (const DoorRow& row : kRows) {
        if (!chosen(row)) continue;
        SCOPED_TRACE(row.name);
        runRow(row, shared, skipped);
    }
    std::printf("%d rows skipped on this machine\n", skipped);
}

}  // namespace
}  // namespace vd::test::doors
