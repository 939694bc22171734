// New projects through the real MCP client start from a generated app icon: the Showcase shows
// it on the device's home screen, the same seed saves the same design, and different seeds
// give different looks.
#include "support/mcp_client_node.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kClientCapMs = 600000;

class AppIconStarterRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        node = vd::test::mcpClientNode(vd::test::sourcePath(VD_MCP_CLIENT_DIR));
        if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;
        for (const char* tool : {"unzip", "jq"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    }

    QJsonArray client(const QJsonArray& calls) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), program.home());
        const QJsonObject answer =
            vd::test::runMcpClient(node, vd::test::sourcePath(VD_MCP_CLIENT_DIR),
                                   vd::test::sourcePath(VD_MCP_BRIDGE_SCRIPT), environment, calls, kClientCapMs);
        const QJsonArray results = answer.value(QStringLiteral("calls")).toArray();
        // On one line, so that a failure's message is read wherever the line is.
        for (const QJsonValue& result : results)
            EXPECT_FALSE(result.toObject().value(QStringLiteral("isError")).toBool())
                << QJsonDocument(result.toObject()).toJson(QJsonDocument::Compact).toStdString();
        return results;
    }

    static QJsonObject call(const QString& name, const QJsonObject& arguments = {}) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}};
    }

    // jq over the design manifest inside a saved project (a zip holding a zip).
    static QString manifestQuery(const QString& project, const QString& filter) {
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("unzip -p \"$1\" project.tessaryn > \"$1.t\" && "
                                                                                  "unzip -p \"$1.t\" manifest.json | jq -c \"$2\""),
                                           QStringLiteral("sh"), project, filter});
        shell.waitForFinished(60000);
        return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
    }

    static QImage pictureOf(const QJsonObject& rendered) {
        QImage picture;
        for (const QJsonValue& part : rendered.value(QStringLiteral("content")).toArray())
            if (part.toObject().value(QStringLiteral("type")) == QStringLiteral("image"))
                picture.loadFromData(QByteArray::fromBase64(part.toObject().value(QStringLiteral("data")).toString().toLatin1()));
        return picture;
    }

    // The program's log lines that say why a render of the scene failed.
    std::string showcaseFailures() const {
        std::string out;
        for (const QByteArray& line : program.log().split('\n'))
            if (line.contains("[showcase]") || line.contains("could not") || line.contains("failed"))
                out += line.toStdString() + "\n";
        return out;
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    QString node;
};

// The document's own fields (the writer leaves out a dpi and a global light at their defaults, 96
// and 120/30), the top-level group names and the first child of the first group.
const QString kStructure = QStringLiteral(
    "[.canvasWidth, .canvasHeight, (.dpi // 96), (.globalLight.angle // 120), (.globalLight.altitude // 30), "
    ".isBackgroundTransparent, .backgroundFill.color, [.layers[] | .name], (.layers[0].children[0].name)]");

TEST_F(AppIconStarterRoad, SeededNewProjectsShowDesignedIconsAndSaveTheSameDesign) {
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QString folder = vd::test::outputDir(QStringLiteral("e2e"));
    const QList<int> seeds{11, 22, 33, 44, 55};
    QJsonArray calls;
    for (int seed : seeds) {
        calls.append(call(QStringLiteral("new_project"), {{QStringLiteral("seed"), seed}}));
        calls.append(call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}}));
        calls.append(call(QStringLiteral("save_project"),
                          {{QStringLiteral("path"), folder + QStringLiteral("/starter_%1.vireldeck").arg(seed)}}));
    }
    calls.append(call(QStringLiteral("new_project"), {{QStringLiteral("seed"), seeds.front()}}));
    calls.append(call(QStringLiteral("save_project"), {{QStringLiteral("path"), folder + QStringLiteral("/starter_again.vireldeck")}}));
    const QJsonArray results = client(calls);
    ASSERT_EQ(results.size(), calls.size());

    QSet<QString> looks;
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        const QImage picture = pictureOf(results[i * 3 + 1].toObject()).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull()) << showcaseFailures();
        picture.save(folder + QStringLiteral("/starter_showcase_%1.png").arg(seeds[i]));
        const QString project = folder + QStringLiteral("/starter_%1.vireldeck").arg(seeds[i]);
        const QString structure = manifestQuery(project, kStructure);
        EXPECT_TRUE(structure.startsWith(QStringLiteral("[1024,1024,96,120,30,true,0,[\"Background\""))) << structure.toStdString();
        EXPECT_TRUE(structure.endsWith(QStringLiteral("\"Background Fill\"]"))) << structure.toStdString();
        EXPECT_TRUE(structure.contains(QStringLiteral("\"Foreground\""))) << structure.toStdString();
        looks.insert(manifestQuery(project, QStringLiteral(".layers[0].children[0].fillStyle")));
    }
    EXPECT_EQ(looks.size(), seeds.size());
    const QString first = folder + QStringLiteral("/starter_%1.vireldeck").arg(seeds.front());
    const QString again = folder + QStringLiteral("/starter_again.vireldeck");
    const QString withoutIds = QStringLiteral("[.layers[] | walk(if type == \"object\" then del(.id) else . end)]");
    EXPECT_EQ(manifestQuery(first, withoutIds), manifestQuery(again, withoutIds));
}

}  // namespace
