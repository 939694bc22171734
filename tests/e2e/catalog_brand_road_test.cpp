// The real program in a private home that holds an old single-kit brand file: the design catalog
// loads at start-up, a new project opened through the real MCP client still renders its
// Showcase, and after quitting the brand file holds the upgraded library.
#include "support/mcp_client_node.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kRenderCapMs = 600000;

QString jq(const QString& filter, const QString& file) {
    QProcess process;
    process.start(QStringLiteral("jq"), {QStringLiteral("-c"), filter, file});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

class CatalogAndBrandRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        node = vd::test::mcpClientNode(vd::test::sourcePath(VD_MCP_CLIENT_DIR));
        if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    }

    QString brandFile() const {
        return program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/brand/library.json");
    }

    // The real MCP client over the shipped bridge, in the program's home: get_project, then `calls`.
    QJsonObject client(const QJsonArray& calls) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), program.home());
        return vd::test::runMcpClient(node, vd::test::sourcePath(VD_MCP_CLIENT_DIR),
                                      vd::test::sourcePath(VD_MCP_BRIDGE_SCRIPT), environment, calls, kRenderCapMs);
    }

    static QJsonObject call(const QString& name, const QJsonObject& arguments = {}) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}};
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    QString node;
};

TEST_F(CatalogAndBrandRoad, CatalogLoadsNewProjectRendersAndTheBrandFileIsUpgraded) {
    QDir().mkpath(QFileInfo(brandFile()).path());
    QFile brand(brandFile());
    ASSERT_TRUE(brand.open(QIODevice::WriteOnly));
    brand.write(R"({"accent":4285357055})");
    brand.close();

    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    for (const char* line :
         {"Design catalog: fonts has 7 row(s), 0 dropped", "Design catalog: typographyRecipes has 4 row(s), 0 dropped",
          "Design catalog: palettes has 4 row(s), 0 dropped", "Design catalog: textStyles has 5 row(s), 0 dropped",
          "Design catalog: fontSets has 4 row(s), 0 dropped", "Design catalog: styleCombos has 4 row(s), 0 dropped"})
        EXPECT_TRUE(program.waitForLog(line, kProgramStartCapMs)) << line << "\n" << program.log().toStdString();
    EXPECT_EQ(program.log().count("Design catalog: "), 6) << program.log().toStdString();

    const QJsonObject answer =
        client({call(QStringLiteral("new_project")),
                call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}})});
    const QJsonArray calls = answer.value(QStringLiteral("calls")).toArray();
    ASSERT_EQ(calls.size(), 2) << QJsonDocument(answer).toJson().toStdString();
    EXPECT_FALSE(calls[0].toObject().value(QStringLiteral("isError")).toBool())
        << QJsonDocument(calls[0].toObject()).toJson().toStdString();
    const QJsonObject rendered = calls[1].toObject();
    ASSERT_FALSE(rendered.value(QStringLiteral("isError")).toBool()) << QJsonDocument(rendered).toJson().toStdString();
    QImage picture;
    for (const QJsonValue& part : rendered.value(QStringLiteral("content")).toArray())
        if (part.toObject().value(QStringLiteral("type")) == QStringLiteral("image"))
            picture.loadFromData(
                QByteArray::fromBase64(part.toObject().value(QStringLiteral("data")).toString().toLatin1()));
    ASSERT_FALSE(picture.isNull()) << "no picture came back";
    picture.save(vd::test::outputDir(QStringLiteral("e2e")) + QStringLiteral("/catalog_road_showcase.png"));

    program.process().terminate();
    ASSERT_TRUE(program.process().waitForFinished(30000));
    EXPECT_EQ(jq(QStringLiteral("[.version, (.kits|length), .kits[0].name, (.kits[0].id|startswith(\"brand_\")), "
                                ".kits[0].id == .activeId, .kits[0].accent]"),
                 brandFile()),
              QStringLiteral(R"([2,1,"My Brand",true,true,4285357055])"))
        << program.log().toStdString();
}

}  // namespace
