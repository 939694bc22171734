// A stranger listening where the endpoint file points (the program was killed and another process
// took its port) gets neither the file's token nor the agent's request from the bridge, and cannot
// answer in the program's name; once the program writes its file again the bridge follows it.
#include "mcp_bridge_process.h"

#include "services/mcp/endpoint/mcp_endpoint_file.h"

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace vd {
namespace {

constexpr const char* kStaleToken = "stale-token-of-a-killed-run-0123456789abcde";

// What a stranger answers to every request head it reads, given the head.
using StrangerAnswer = std::function<QByteArray(const QByteArray& head)>;

struct StrangerCase {
    const char* name;
    StrangerAnswer answer;
    // What the agent is told beside the stranger's address.
    const char* says = "Something other than Vireldeck is listening at";
};

// A refusal whose chunked body never ends, sent faster than any deadline: a megabyte of it.
QByteArray endlessChunks(const QByteArray&) {
    QByteArray bytes = "HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 1024; ++i) bytes += "400\r\n" + QByteArray(1024, 'x') + "\r\n";
    return bytes;
}

const StrangerCase kStrangers[] = {
    {"AnswersEverythingAsTheProgram",
     [](const QByteArray&) -> QByteArray {
         const QByteArray body = R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"squatted"}]}})";
         return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body;
     }},
    {"RefusesWithoutProof",
     [](const QByteArray&) -> QByteArray {
         return "HTTP/1.1 401 Unauthorized\r\nwww-authenticate: Bearer\r\nContent-Length: 0\r\n\r\n";
     }},
    {"EchoesTheChallenge", [](const QByteArray& head) { return test::refusalWithProof(test::challengeIn(head)); }},
    {"ProvesATokenOfItsOwn", [](const QByteArray& head) { return test::provenRefusal(head, "a-token-of-its-own"); }},
    {"SendsAnEndlessBody", endlessChunks, "sent more than 64 KB when asked to show that it is Vireldeck"},
    {"AnswersOnlyWithInterimResponses",
     [](const QByteArray&) { return QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(10); },
     "answered only with interim responses"},
    {"AnswersWithSomethingOtherThanHttp", [](const QByteArray&) { return QByteArray("SSH-2.0-OpenSSH_9.6\r\n\r\n"); },
     "answered with something other than HTTP"},
};

TEST(McpBridgeStranger, SendsAStrangerNothingAndFollowsTheProgramOnceItIsBack) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    const std::unique_ptr<McpServer> program = test::startedMcpServer();
    QTemporaryDir home;
    const std::string root = home.path().toStdString();

    for (const StrangerCase& stranger : kStrangers) {
        SCOPED_TRACE(stranger.name);
        QTcpServer squatter;
        ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
        QByteArray seen;
        QObject::connect(&squatter, &QTcpServer::newConnection, [&] {
            while (QTcpSocket* socket = squatter.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, read = QByteArray()]() mutable {
                    const QByteArray bytes = socket->readAll();
                    seen += bytes;
                    read += bytes;
                    qsizetype end;
                    while ((end = read.indexOf("\r\n\r\n")) >= 0) {
                        socket->write(stranger.answer(read.left(end)));
                        read.remove(0, end + 4);
                    }
                });
            }
        });
        // The file a killed run left, naming the port the stranger holds now.
        const std::string url = "http://127.0.0.1:" + std::to_string(squatter.serverPort()) + "/mcp";
        ASSERT_TRUE(McpEndpointFile::write(kStaleToken, url, root));

        test::McpBridgeProcess bridge(node, home.path());
        ASSERT_TRUE(bridge.started());

        Json refused =
            bridge.exchange(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_project"}})");
        EXPECT_EQ(refused["id"], 1) << refused.dump();
        EXPECT_EQ(refused["error"]["code"], -32000) << refused.dump();
        const std::string host = "127.0.0.1:" + std::to_string(squatter.serverPort());
        const std::string message =
            refused["error"]["message"].is_string() ? refused["error"]["message"].get<std::string>() : "";
        EXPECT_NE(message.find(host), std::string::npos) << refused.dump();
        EXPECT_NE(message.find(stranger.says), std::string::npos) << refused.dump();
        EXPECT_FALSE(seen.isEmpty()) << "the bridge asked the stranger for its proof";
        EXPECT_FALSE(seen.contains(kStaleToken)) << seen.toStdString();
        EXPECT_FALSE(seen.toLower().contains("authorization")) << seen.toStdString();
        EXPECT_FALSE(seen.contains("get_project")) << seen.toStdString();

        // The program is back and has written its file: the same bridge reaches it.
        ASSERT_TRUE(McpEndpointFile::write(*program->token(), program->url(), root));
        EXPECT_EQ(bridge.exchange(R"({"jsonrpc":"2.0","id":2,"method":"ping"})").dump(),
                  R"({"jsonrpc":"2.0","id":2,"result":{}})");
        EXPECT_TRUE(bridge.finish());
    }
}

// A file left by a killed run whose port nobody holds now: the agent learns where the bridge
// knocked and what came back, not only that nothing runs.
TEST(McpBridgeStranger, APortNobodyHoldsIsNamedWithWhatTheConnectionMet) {
    const QString node = QStandardPaths::findExecutable("node");
    if (node.isEmpty()) GTEST_SKIP() << "node is not installed";
    QTemporaryDir home;
    quint16 port = 0;
    {
        QTcpServer released;
        ASSERT_TRUE(released.listen(QHostAddress::LocalHost, 0));
        port = released.serverPort();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/mcp";
    ASSERT_TRUE(McpEndpointFile::write(kStaleToken, url, home.path().toStdString()));

    test::McpBridgeProcess bridge(node, home.path());
    ASSERT_TRUE(bridge.started());
    const Json refused = bridge.exchange(R"({"jsonrpc":"2.0","id":1,"method":"ping"})");
    EXPECT_EQ(refused["error"]["code"], -32000) << refused.dump();
    const std::string message =
        refused["error"]["message"].is_string() ? refused["error"]["message"].get<std::string>() : "";
    EXPECT_NE(message.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << message;
    EXPECT_NE(message.find("ECONNREFUSED"), std::string::npos) << message;
    EXPECT_NE(message.find("is not running"), std::string::npos) << message;
    EXPECT_TRUE(bridge.finish());
}

}  // namespace
}  // namespace vd
