// The real program on an X display of the test's own, which the test then ends under it (as when
// a session ends): the program ends with the toolkit's status, not a fault, takes its endpoint file
// with it, keeps the edit it had not saved in its autosave and leaves nothing that holds its next
// start.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

// An X server the test owns: the server names a free display on its standard output once it
// takes connections, where choosing a number here would race other servers.
class OwnDisplay {
  public:
    OwnDisplay() {
        _server.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
             QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray named;
        QTest::qWaitFor(
            [&] {
                named += _server.readAllStandardOutput();
                return named.contains('\n') || _server.state() == QProcess::NotRunning;
            },
            30000);
        if (named.contains('\n')) _name = QStringLiteral(":") + QString::fromLatin1(named.trimmed());
    }
    ~OwnDisplay() { end(); }

    // Empty when the server did not start.
    const QString& name() const { return _name; }
    void end() {
        if (_server.state() == QProcess::NotRunning) return;
        _server.kill();
        _server.waitForFinished(10000);
    }

  private:
    QProcess _server;
    QString _name;
};

QJsonObject structured(const QJsonObject& answer) {
    return answer.value(QStringLiteral("structuredContent")).toObject();
}

TEST(LostDisplayRoad, TheProgramEndsWithoutAFaultAndKeepsItsUnsavedEditWhenItsDisplayGoes) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    OwnDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb named no display";
    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    program.setEnvironment(QStringLiteral("DISPLAY"), display.name());
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kProgramStartCapMs)) << program.log().toStdString();

    // An edit the autosave's own timer (a minute) has not written yet.
    QJsonObject timeline = structured(program.callTool(QStringLiteral("get_showcase"), {}, 60000))
                               .value(QStringLiteral("timeline"))
                               .toObject();
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = 4321;
    timeline[QStringLiteral("settings")] = settings;
    const QJsonObject edited =
        program.callTool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}, 60000);
    ASSERT_FALSE(edited.isEmpty() || edited.value(QStringLiteral("isError")).toBool());
    ASSERT_TRUE(structured(program.callTool(QStringLiteral("get_project"), {}, 60000))
                    .value(QStringLiteral("unsaved"))
                    .toBool());
    const QString autosave =
        program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/autosave/autosave.tessaryn");
    ASSERT_FALSE(QFile::exists(autosave)) << "the autosave was written before the display went";

    display.end();
    QProcess& process = program.process();
    ASSERT_TRUE(process.waitForFinished(60000)) << "the program kept running without its display";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by a signal\n" << program.log().toStdString();
    EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1) << "exit status " << process.exitCode();
    EXPECT_FALSE(QFile::exists(program.home() + QStringLiteral("/.vireldeck/mcp.json")))
        << "the endpoint file outlived the program";
    ASSERT_TRUE(QFile::exists(autosave)) << "no autosave\n" << program.log().toStdString();
    // The autosave is a zip of the design's manifest, which carries the Showcase.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), autosave, QStringLiteral("manifest.json")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QJsonObject manifest = QJsonDocument::fromJson(unzip.readAllStandardOutput()).object();
    EXPECT_EQ(manifest.value(QStringLiteral("appIcon"))
                  .toObject()
                  .value(QStringLiteral("showcase"))
                  .toObject()
                  .value(QStringLiteral("settings"))
                  .toObject()
                  .value(QStringLiteral("duration"))
                  .toInt(),
              4321)
        << "the autosave misses the unsaved edit";

    // Nothing the ended run left (its single-instance socket, its lock) holds the next start.
    OwnDisplay next;
    ASSERT_FALSE(next.name().isEmpty()) << "Xvfb named no display";
    program.setEnvironment(QStringLiteral("DISPLAY"), next.name());
    program.start();
    EXPECT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
}

}  // namespace
