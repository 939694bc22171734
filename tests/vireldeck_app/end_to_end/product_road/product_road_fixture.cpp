/*
 * Drives the real program through one client run per list of tool calls and turns the raw answers
 * into JSON objects and pictures. SetUp finds node and starts the program, and client relies on
 * both. The entries client takes are built by call, and its results are read by answerOf,
 * errorCodeOf or frameOf. Those readers record a failure but do not stop the test, so callers
 * check array sizes and null pictures themselves before going on.
 */
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include "support/mcp_client_node.h"
#include "support/test_paths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace vd::test {
namespace {

// The window seeds a new project's starter once the catalog is loaded and the icon drawn.
constexpr int kStarterCapMs = 60000;

}  // namespace

// The skips come before the assertions: a machine that lacks a prerequisite skips, while a missing
// binary or an endpoint that does not come up fails. Either way SetUp returns early and GoogleTest
// does not run the test body.
void ProductRoad::SetUp() {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    node = vd::test::mcpClientNode(sourcePath(VD_MCP_CLIENT_DIR));
    if (node.isEmpty()) GTEST_SKIP() << vd::test::kMcpClientMissing;
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
}

std::optional<std::string> ProductRoad::missingTool(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return std::string(tool) + " is not installed";
    return std::nullopt;
}

QJsonArray ProductRoad::client(const QJsonArray& calls) {
    int capMs = kClientRunCapMs;
    // A call without timeoutMs adds 0 here. One call with 900000 beside one without gives 180000 +
    // 900000 = 1080000 ms for the whole run.
    for (const QJsonValue& one : calls) capMs += one.toObject().value(QStringLiteral("timeoutMs")).toInt();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), program.home());
    const QJsonObject answer =
        runMcpClient(node, sourcePath(VD_MCP_CLIENT_DIR), sourcePath(VD_MCP_BRIDGE_SCRIPT), environment, calls, capMs);
    const QJsonArray results = answer.value(QStringLiteral("calls")).toArray();
    // A short answer is recorded as a failure but still returned, so a caller must check the size
    // before it indexes.
    if (results.size() != calls.size())
        ADD_FAILURE() << "the client answered " << results.size() << " of " << calls.size() << " calls ("
                      << program.endpointState() << ")\n"
                      << program.log().right(4000).toStdString();
    return results;
}

QJsonObject ProductRoad::call(const QString& name, const QJsonObject& arguments, int timeoutMs) {
    QJsonObject one{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}};
    if (timeoutMs > 0) one.insert(QStringLiteral("timeoutMs"), timeoutMs);
    return one;
}

QJsonObject ProductRoad::newProjectShowcase(std::optional<int> seed) {
    QJsonObject arguments;
    // Tests whether a seed was given, not its value, so a seed of 0 is still sent.
    if (seed) arguments.insert(QStringLiteral("seed"), *seed);
    const QJsonArray made =
        client({call(QStringLiteral("new_project"), arguments), call(QStringLiteral("get_showcase"))});
    if (made.size() != 2) return {};
    answerOf(made[0]);
    QJsonObject showcase = answerOf(made[1]);
    const QDeadlineTimer cap(kStarterCapMs);
    // Each pass is a whole client run, which spaces out the reads. The cap is looked at only
    // between runs, so the last one may end after it.
    while (!showcase.value(QStringLiteral("timeline")).isObject() && !cap.hasExpired()) {
        const QJsonArray read = client({call(QStringLiteral("get_showcase"))});
        if (read.size() != 1) return {};
        showcase = answerOf(read[0]);
    }
    EXPECT_TRUE(showcase.value(QStringLiteral("timeline")).isObject()) << "the window made no starter Showcase";
    return showcase;
}

QJsonObject ProductRoad::answerOf(const QJsonValue& result) {
    const QJsonObject object = result.toObject();
    // A failure reported as rpcError counts too, even when isError is absent.
    EXPECT_FALSE(object.value(QStringLiteral("isError")).toBool() || object.contains(QStringLiteral("rpcError")))
        << QJsonDocument(object).toJson().left(2000).toStdString();
    return object.value(QStringLiteral("structuredContent")).toObject();
}

QString ProductRoad::errorCodeOf(const QJsonValue& result) {
    const QJsonObject object = result.toObject();
    EXPECT_TRUE(object.value(QStringLiteral("isError")).toBool())
        << QJsonDocument(object).toJson().left(2000).toStdString();
    return object.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("code")).toString();
}

QImage ProductRoad::frameOf(const QJsonValue& result) {
    const QJsonObject object = result.toObject();
    EXPECT_FALSE(object.value(QStringLiteral("isError")).toBool())
        << QJsonDocument(object).toJson().left(2000).toStdString();
    QImage preview;
    QString path;
    // The answer carries the preview as base64 image data and the frame's path inside a JSON text.
    // A text without a path leaves it empty, which the null check on the frame then reports.
    for (const QJsonValue& part : object.value(QStringLiteral("content")).toArray()) {
        const QJsonObject piece = part.toObject();
        if (piece.value(QStringLiteral("type")) == QStringLiteral("image"))
            preview.loadFromData(QByteArray::fromBase64(piece.value(QStringLiteral("data")).toString().toLatin1()));
        if (piece.value(QStringLiteral("type")) == QStringLiteral("text"))
            path = QJsonDocument::fromJson(piece.value(QStringLiteral("text")).toString().toUtf8())
                       .object()
                       .value(QStringLiteral("path"))
                       .toString();
    }
    EXPECT_FALSE(preview.isNull()) << "the render handed back no picture";
    const QImage frame(path);
    EXPECT_FALSE(frame.isNull()) << "no frame at " << path.toStdString();
    // One pixel format for all frames, whatever the file held; a null frame stays null, so callers
    // can still test for it.
    return frame.convertToFormat(QImage::Format_RGB32);
}

QJsonObject ProductRoad::onDevice(QJsonObject timeline, const QString& device) {
    // This is a copy, so the changed settings must be put back into the timeline at the end.
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("device"), device);
    // A finish belongs to one device; the template is fitted afresh.
    settings.remove(QStringLiteral("finish"));
    settings.remove(QStringLiteral("template"));
    timeline.insert(QStringLiteral("settings"), settings);
    return timeline;
}

void expectLivelyCentre(const QImage& frame, int side, const char* what) {
    // The side must be positive and fit inside the frame. A 1080 x 1920 frame with side 200 gives
    // left 440 and top 860; right is 639, the last column inside, hence the inclusive loops.
    const QRect square((frame.width() - side) / 2, (frame.height() - side) / 2, side, side);
    double sum = 0, squares = 0;
    int low = 255, high = 0;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x) {
            const int grey = qGray(frame.pixel(x, y));
            sum += grey;
            squares += double(grey) * grey;
            low = std::min(low, grey);
            high = std::max(high, grey);
        }
    const double count = double(side) * side;
    // Standard deviation from the running sums; rounding can take the difference just below zero,
    // which the clamp keeps out of the square root. Both limits must hold: half the pixels at 100
    // and half at 120 spread by 10 but range over only 20, and one white pixel on black in a 200
    // square ranges over 255 but spreads by about 1.3.
    const double spread = std::sqrt(std::max(0.0, squares / count - (sum / count) * (sum / count)));
    EXPECT_GT(spread, 8.0) << what << ": the centre is flat (grey levels " << low << ".." << high << ")";
    EXPECT_GT(high - low, 40) << what << ": the centre is flat";
}

}  // namespace vd::test
