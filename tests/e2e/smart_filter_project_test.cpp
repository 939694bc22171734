// The smart-filter fixture project opened and saved by the real program over its MCP endpoint:
// every filter entry comes back with its filter and its values, as jq reads them from the file.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using vd::test::kProgramStartCapMs;
using vd::test::VireldeckProgram;

constexpr int kCallCapMs = 120000;
const char* const kFixture = VD_TEST_SOURCE_DIR "/../engine/filters/smart_filter_fixture/smart_filters.vireldeck";

// The smart filters of a project file, each as {specId, values}, read by unzip and jq.
QByteArray smartFiltersOf(const QString& project, const QString& scratch) {
    const QString script = QStringLiteral(
        "set -e; unzip -p \"$1\" project.tessaryn > \"$2/inner.zip\"; unzip -p \"$2/inner.zip\" manifest.json"
        " | jq -c '[.. | objects | select(has(\"smartFilters\")) | .smartFilters[] | {specId, values}]'");
    QProcess process;
    process.start(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("bash"), project, scratch});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed();
}

TEST(SmartFilterProject, OpenAndSaveKeepEveryFilterEntry) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
    QTemporaryDir scratch;
    const QByteArray stored = smartFiltersOf(vd::test::sourcePath(kFixture), scratch.path());
    ASSERT_TRUE(stored.contains("\"specId\":\"lens_flare\"")) << stored.toStdString();

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QString opened = program.home() + QStringLiteral("/smart_filters.vireldeck");
    ASSERT_TRUE(QFile::copy(vd::test::sourcePath(kFixture), opened));
    const QJsonObject open = program.callTool(QStringLiteral("open_project"), {{QStringLiteral("path"), opened}}, kCallCapMs);
    ASSERT_FALSE(open.value(QStringLiteral("isError")).toBool()) << QJsonDocument(open).toJson().toStdString();
    const QString saved = program.home() + QStringLiteral("/saved.vireldeck");
    const QJsonObject save = program.callTool(QStringLiteral("save_project"), {{QStringLiteral("path"), saved}}, kCallCapMs);
    ASSERT_FALSE(save.value(QStringLiteral("isError")).toBool()) << QJsonDocument(save).toJson().toStdString();
    EXPECT_EQ(smartFiltersOf(saved, scratch.path()), stored);
}

}  // namespace
