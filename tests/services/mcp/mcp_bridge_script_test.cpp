#include "mcp_bridge_process.h"

#include "services/mcp/endpoint/mcp_endpoint_file.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace vd {
namespace {

// The bridge script alone, fed JSON-RPC lines on stdin: it follows a restarted server to its new
// token, keeps notifications silent and answers for a server that is not there.
TEST(McpBridgeScript, FollowsARestartAndAnswersWhenTheServerIsGone) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    const std::unique_ptr<McpServer> server = test::startedMcpServer();
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), root));

    test::McpBridgeProcess bridge(node, home.path());
    ASSERT_TRUE(bridge.started());

    EXPECT_EQ(bridge.exchange(R"({"jsonrpc":"2.0","id":1,"method":"ping"})").dump(),
              R"({"jsonrpc":"2.0","id":1,"result":{}})");
    // A notification gets no line; the next answer is the next request's.
    bridge.send(R"({"jsonrpc":"2.0","method":"notifications/initialized"})");
    server->stop();
    server->start();
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), root));
    EXPECT_EQ(bridge.exchange(R"({"jsonrpc":"2.0","id":"b","method":"ping"})").dump(),
              R"({"jsonrpc":"2.0","id":"b","result":{}})");
    // Errors the endpoint answers with a null id reach the client under the request's own id.
    EXPECT_EQ(bridge.exchange(R"({"jsonrpc":"2.0","id":3,"method":"ping","params":{"x":)" + std::string(200, '[') +
                       std::string(200, ']') + "}}")["id"],
              3);
    server->stop();
    QFile::remove(QString::fromStdString(McpEndpointFile::pathIn(root)));
    const auto gone = bridge.exchange(R"({"jsonrpc":"2.0","id":4,"method":"ping"})");
    EXPECT_EQ(gone["id"], 4);
    EXPECT_EQ(gone["error"]["code"], -32000);
    EXPECT_TRUE(bridge.finish());
}

// An endpoint file that is no file to read: the bridge says so at once (a pipe nobody writes
// would hold a reader for ever, a huge file fill its memory) and reads the file once it is fixed.
TEST(McpBridgeScript, SaysWhyItDoesNotReadAnEndpointFileThatIsNotOne) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    const std::unique_ptr<McpServer> server = test::startedMcpServer();
    QTemporaryDir home;
    const std::string root = home.path().toStdString();
    const QString endpoint = QString::fromStdString(McpEndpointFile::pathIn(root));
    const QByteArray native = QFile::encodeName(endpoint);
    ASSERT_TRUE(QDir().mkpath(home.filePath(".vireldeck")));

    test::McpBridgeProcess bridge(node, home.path());
    ASSERT_TRUE(bridge.started());
    int id = 0;
    const auto ping = [&] {
        return bridge.exchange(R"({"jsonrpc":"2.0","id":)" + std::to_string(++id) + R"(,"method":"ping"})");
    };

    struct Row {
        const char* name;
        std::function<bool()> make;
        const char* says;
    };
    const Row rows[] = {
        {"a pipe", [&] { return ::mkfifo(native.constData(), 0600) == 0; }, "is not a regular file"},
        {"a folder", [&] { return QDir().mkdir(endpoint); }, "is not a regular file"},
        {"a huge sparse file",
         [&] {
             QFile file(endpoint);
             return file.open(QIODevice::WriteOnly) && file.resize(qint64(3) << 30);
         },
         "is larger than 64 KB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.make());
        const Json answer = ping();
        EXPECT_EQ(answer["id"], id) << answer.dump();
        EXPECT_EQ(answer["error"]["code"], -32000) << answer.dump();
        const std::string message =
            answer["error"]["message"].is_string() ? answer["error"]["message"].get<std::string>() : "";
        EXPECT_NE(message.find(endpoint.toStdString() + " " + row.says), std::string::npos) << answer.dump();
        ASSERT_TRUE(::remove(native.constData()) == 0);
    }
    ASSERT_TRUE(McpEndpointFile::write(*server->token(), server->url(), root));
    const Json reached = ping();
    EXPECT_EQ(reached.dump(), "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"result\":{}}");
    EXPECT_TRUE(bridge.finish());
}

}  // namespace
}  // namespace vd
