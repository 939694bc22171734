// The bridge never sends a request twice once it may have reached the program: a connection that
// breaks while the program works on a request answers an error instead of a second request (which
// could only start a second render, or meet "an export is already running").
#include "mcp_bridge_process.h"

#include "services/mcp/endpoint/mcp_endpoint_file.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace vd {
namespace {

TEST(McpBridgeResend, ARequestWhoseConnectionBreaksIsAnsweredWithAnErrorAndNotSentAgain) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    // A program that shows it holds the token, takes each request and then goes away without
    // answering it.
    QTcpServer program;
    ASSERT_TRUE(program.listen(QHostAddress::LocalHost, 0));
    std::vector<QByteArray> requests;
    QObject::connect(&program, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = program.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [&requests, socket, read = QByteArray()]() mutable {
                                 read += socket->readAll();
                                 if (read.contains("\"tools/call\"")) {
                                     requests.push_back(read);
                                     socket->abort();
                                     return;
                                 }
                                 if (test::challengeIn(read).isEmpty() || !read.contains("\r\n\r\n")) return;
                                 socket->write(test::provenRefusal(read, "token"));
                                 read.clear();
                             });
        }
    });
    QTemporaryDir home;
    const std::string url = "http://127.0.0.1:" + std::to_string(program.serverPort()) + "/mcp";
    ASSERT_TRUE(McpEndpointFile::write("token", url, home.path().toStdString()));

    test::McpBridgeProcess bridge(node, home.path());
    ASSERT_TRUE(bridge.started());
    const Json answer = bridge.exchange(
        R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"render_appicon_showcase"}})", 30000);
    ASSERT_TRUE(answer.is_object()) << answer.dump();
    EXPECT_EQ(answer["id"], 7) << answer.dump();
    EXPECT_EQ(answer["error"]["code"], -32000);
    EXPECT_NE(answer["error"]["message"].get<std::string>().find("not sent again"), std::string::npos);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(bridge.finish());
    EXPECT_EQ(requests.size(), 1u);
}

}  // namespace
}  // namespace vd
