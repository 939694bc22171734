// Every 3D model the program ships passes Khronos' glTF validator with no error: the renderer,
// and anyone who opens the assets, reads them as the format says.
#include "support/test_paths.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace vd::test {
namespace {

// Gives the absolute or relative paths just as the walk yields them; the test passes these strings
// to the validator and later looks each report up by the same string.
QStringList shippedModels() {
    QStringList models;
    QDirIterator walk(assetsDir(), {QStringLiteral("*.glb"), QStringLiteral("*.gltf")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) models.append(walk.next());
    models.sort();
    return models;
}

TEST(ProductRoadModels, EveryShippedModelPassesTheKhronosGltfValidator) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    if (!QFile::exists(sourcePath(VD_MCP_CLIENT_DIR "/node_modules/gltf-validator/package.json")))
        GTEST_SKIP() << "the glTF validator is not installed: scripts/install_deps.sh brings it from the npm "
                        "registry, which this machine may not reach";
    const QStringList models = shippedModels();
    // With no models the size check would compare 0 with 0 and the loop would check nothing, so an
    // empty list has to fail here.
    ASSERT_FALSE(models.isEmpty()) << "no .glb or .gltf under " << assetsDir().toStdString();

    QProcess validator;
    validator.start(
        node,
        QStringList{sourcePath(VD_TEST_SOURCE_DIR "/validate_models.mjs"), sourcePath(VD_MCP_CLIENT_DIR)} + models);
    // One process handles all the models within five minutes; a node that fails to start also ends
    // here, as the wait returns false.
    ASSERT_TRUE(validator.waitForFinished(300000));
    ASSERT_EQ(validator.exitCode(), 0) << validator.readAllStandardError().toStdString();
    // Output that is not a JSON object becomes an empty object, which the size check then fails.
    const QJsonObject reports = QJsonDocument::fromJson(validator.readAllStandardOutput()).object();
    EXPECT_EQ(reports.size(), models.size());
    for (const QString& model : models) {
        const QJsonObject report = reports.value(model).toObject();
        ASSERT_FALSE(report.isEmpty()) << "no report for " << model.toStdString();
        // A missing or non-numeric count reads as -1, so it fails instead of passing as 0 errors.
        EXPECT_EQ(report.value(QStringLiteral("errors")).toInt(-1), 0) << model.toStdString() << "\n"
                                                                       << QJsonDocument(report).toJson().toStdString();
    }
}

}  // namespace
}  // namespace vd::test
