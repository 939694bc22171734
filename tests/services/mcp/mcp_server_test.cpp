#include "mcp_test_support.h"

#include "core/l10n/localization_service.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "services/mcp/server/mcp_server.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>

namespace vd {
namespace {

using test::parseAnswer;
using test::post;
using test::rawExchange;

std::unique_ptr<McpServer> makeServer(McpServerOptions options = {}) {
    options.port = 0;
    McpTool ping;
    ping.name = "ping";
    ping.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    ping.handler = [](Json) -> Task<Json> { co_return mcpToolResult("pong"); };
    // Answers whether texts looked up during the call come out in English.
    McpTool english = ping;
    english.name = "english";
    english.handler = [](Json) -> Task<Json> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return mcpToolResult(LocalizationService::inEnglishScope() ? "yes" : "no");
    };
    auto registry = std::make_shared<McpToolRegistry>(std::vector<McpTool>{ping, english}, nullptr);
    auto dispatcher = std::make_shared<McpDispatcher>(registry, std::make_shared<McpResourceRegistry>(),
                                                      McpServerInfo{"vireldeck", "development", mcpInstructions()});
    return std::make_unique<McpServer>(dispatcher, options);
}

std::string bearer(const McpServer& server) {
    return "Authorization: Bearer " + *server.token() + "\r\n";
}

TEST(McpServer, AnswersTheHttpChecksInOrder) {
    auto server = makeServer();
    server->start();
    const quint16 port = server->port();
    const std::string auth = bearer(*server);
    const std::string ping0 = R"({"jsonrpc":"2.0","id":0,"method":"ping"})";
    struct Case {
        std::string request;
        int status;
        std::string body;
    } cases[] = {
        {post("/mcp", ping0, auth + "Origin: x\r\n"), 403, "origin not accepted"},
        {"GET /mcp HTTP/1.1\r\nConnection: close\r\n\r\n", 405, "sse not supported"},
        {"DELETE /mcp HTTP/1.1\r\nConnection: close\r\n\r\n", 405, "use POST"},
        {post("/x", ping0, ""), 404, "not found"},
        {post("/mcp", ping0, "Authorization: bearer " + *server->token() + "\r\n"), 401, "unauthorized"},
        {post("/mcp", ping0, "Authorization: Bearer  " + *server->token() + "\r\n"), 401, "unauthorized"},
        {post("/mcp", ping0, "Authorization: Bearer " + *server->token() + " \r\n"), 401, "unauthorized"},
        {post("/mcp", ping0, "Authorization:Bearer " + *server->token() + "\r\n"), 200,
         R"({"jsonrpc":"2.0","id":0,"result":{}})"},
        {post("/mcp", "", auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"invalid JSON"}})"},
        {post("/mcp", "[]", auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"batched requests are not accepted"}})"},
        {post("/mcp", "{}", auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"not a request"}})"},
        {post("/mcp", "\"ping\"", auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32600,"message":"not a request"}})"},
        {post("/mcp", R"({"method":"ping"})", auth), 202, ""},
        {post("/mcp", R"({"method":"ping","id":null})", auth), 202, ""},
        {post("/mcp", ping0, auth), 200, R"({"jsonrpc":"2.0","id":0,"result":{}})"},
        {post("/mcp", "{\"method\":\"p\xff\"}", auth), 500, ""},
        {post("/mcp", R"({"id":1,"method":"tools/call","params":{"name":"english"}})", auth), 200,
         R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"yes"}]}})"},
        {post("/mcp", std::string(200, '[') + std::string(200, ']'), auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"invalid JSON"}})"},
    };
    for (const auto& c : cases) {
        const auto answer = parseAnswer(rawExchange(port, c.request));
        EXPECT_EQ(answer.status, c.status) << c.request;
        EXPECT_EQ(answer.body, c.body) << c.request;
        if (c.status == 401) {
            EXPECT_NE(answer.head.find("\r\nwww-authenticate: Bearer"), std::string::npos);
        }
        if (c.status == 202) {
            EXPECT_EQ(answer.head.find("Content-Type"), std::string::npos);
        }
    }
}

TEST(McpServer, EachStartHasANewTokenAndAStoppedServerRefusesTheOld) {
    auto server = makeServer();
    server->start();
    const std::string first = *server->token();
    EXPECT_TRUE(std::regex_match(first, std::regex("^[A-Za-z0-9_-]{43}$")));
    server->stop();
    EXPECT_FALSE(server->token());
    server->start();
    EXPECT_NE(*server->token(), first);
    const auto answer = parseAnswer(rawExchange(
        server->port(), post("/mcp", R"({"id":1,"method":"ping"})", "Authorization: Bearer " + first + "\r\n")));
    EXPECT_EQ(answer.status, 401);
}

TEST(McpServer, StalledConnectionsDoNotHoldBackAWellFormedRequest) {
    McpServerOptions options;
    options.requestTimeout = std::chrono::milliseconds(300);
    auto server = makeServer(options);
    server->start();
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost("127.0.0.1", server->port());
    }
    // One more that sends half a request and stops.
    QTcpSocket partial;
    partial.connectToHost("127.0.0.1", server->port());
    test::spinUntil([&] { return partial.state() == QAbstractSocket::ConnectedState; });
    partial.write("POST /mcp HTTP/1.1\r\nContent-Length: 100\r\n\r\n{");
    const auto answer =
        parseAnswer(rawExchange(server->port(), post("/mcp", R"({"id":7,"method":"ping"})", bearer(*server))));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, R"({"jsonrpc":"2.0","id":7,"result":{}})");
    // The deadline then closes the stalled ones.
    EXPECT_TRUE(test::spinUntil([&] { return partial.state() == QAbstractSocket::UnconnectedState; }, 3000));
}

TEST(McpServer, KeepsAConnectionAliveAcrossRequests) {
    auto server = makeServer();
    server->start();
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(test::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    std::string twoRequests;
    for (int id : {1, 2}) {
        const std::string body =
            R"({"id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":"ping"}})";
        twoRequests += "POST /mcp HTTP/1.1\r\n" + bearer(*server) + "Content-Length: " + std::to_string(body.size()) +
                       "\r\n\r\n" + body;
    }
    socket.write(twoRequests.data(), qint64(twoRequests.size()));
    QByteArray got;
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.count("\"pong\"") == 2;
    }));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_LT(got.indexOf("\"id\":1"), got.indexOf("\"id\":2"));
}

TEST(McpServer, TellsAnAskingClientToGoOnAndRefusesAnOversizedBody) {
    McpServerOptions options;
    options.limits.maxBodyBytes = 1024;
    auto server = makeServer(options);
    server->start();
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(test::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const std::string body = R"({"id":5,"method":"ping"})";
    const std::string head = "POST /mcp HTTP/1.1\r\n" + bearer(*server) +
                             "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    socket.write(head.c_str());
    QByteArray got;
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.contains("\r\n\r\n");
    }));
    EXPECT_TRUE(got.startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
    socket.write(body.c_str());
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.contains("\"id\":5");
    }));
    const auto tooLarge =
        parseAnswer(rawExchange(server->port(), post("/mcp", std::string(1025, ' '), bearer(*server))));
    EXPECT_EQ(tooLarge.status, 413);
}

TEST(McpServer, ATakenPortIsReportedAsInUse) {
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    McpServerOptions options;
    auto dispatcher =
        std::make_shared<McpDispatcher>(std::make_shared<McpToolRegistry>(std::vector<McpTool>{}, nullptr),
                                        std::make_shared<McpResourceRegistry>(), McpServerInfo{});
    options.port = squatter.serverPort();
    McpServer server(dispatcher, options);
    try {
        server.start();
        FAIL() << "bound a taken port";
    } catch (const McpBindError& error) {
        EXPECT_TRUE(error.addressInUse());
    }
    EXPECT_FALSE(server.isBound());
    EXPECT_FALSE(server.token());
}

TEST(McpServer, CurlSeesTheSameAnswers) {
    if (QStandardPaths::findExecutable("curl").isEmpty()) GTEST_SKIP() << "curl is not installed";
    auto server = makeServer();
    server->start();
    QProcess curl;
    const int code =
        test::runProcess(curl, "curl",
                         {"-s", "-D", "-", "-H", QString::fromStdString("Authorization: bearer " + *server->token()),
                          "-d", R"({"id":1,"method":"ping"})", QString::fromStdString(server->url())},
                         10000);
    ASSERT_EQ(code, 0);
    const std::string out = curl.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("HTTP/1.1 401"), std::string::npos);
    EXPECT_NE(out.find("www-authenticate: Bearer"), std::string::npos);
    QProcess ok;
    ASSERT_EQ(test::runProcess(ok, "curl",
                               {"-s", "-H", QString::fromStdString("Authorization: Bearer " + *server->token()), "-d",
                                R"({"id":0,"method":"ping"})", QString::fromStdString(server->url())},
                               10000),
              0);
    EXPECT_EQ(ok.readAllStandardOutput().toStdString(), R"({"jsonrpc":"2.0","id":0,"result":{}})");
}

}  // namespace
}  // namespace vd
