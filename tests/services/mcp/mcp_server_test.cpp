/*
 * Runs an McpServer on a loopback port and checks what it answers over HTTP: the order of its
 * checks, its tokens, deadlines and limits, and how it holds up under clients that stall, flood it
 * or do not read. The server works on the event loop of the test's own thread, so nothing is
 * answered unless the test spins that loop. Blocking clients therefore run on other threads and
 * report through atomics; the test spins until a flag is set and joins the thread afterwards. A
 * token exists only while the server is started, so requests are built after start().
 */
#include "mcp_test_support.h"
#include "support/resident_memory.h"

#include "core/l10n/localization_service.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_tool_result.h"
#include "services/mcp/server/mcp_server.h"
#include "services/mcp/wire/mcp_token_proof.h"
#include "support/python_runner.h"

#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>

namespace vd {
namespace {

using test::parseAnswer;
using test::post;
using test::rawExchange;
using test::residentKb;

// Any port in the options is replaced by 0, so tests never compete for a fixed one; read
// server->port() after the start.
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
        // Suspends before it looks, so the answer is given after the event loop has resumed the
        // coroutine. The English scope has to last across that point, not just until the handler
        // first waits.
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        co_return mcpToolResult(LocalizationService::inEnglishScope() ? "yes" : "no");
    };
    auto registry = std::make_shared<McpToolRegistry>(std::vector<McpTool>{ping, english}, nullptr);
    auto dispatcher = std::make_shared<McpDispatcher>(registry, std::make_shared<McpResourceRegistry>(),
                                                      McpServerInfo{"vireldeck", "development", mcpInstructions()});
    return std::make_unique<McpServer>(dispatcher, options);
}

// Gives a whole header line with its line end, ready to be put into a request head. The server
// must be started, since the token is dereferenced.
std::string bearer(const McpServer& server) {
    return "Authorization: Bearer " + *server.token() + "\r\n";
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds back freed blocks and keeps shadow memory, so the resident size says
// little about what the server keeps.
constexpr bool kMemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in an #if of its own, because a preprocessor without __has_feature could not parse the
// call in a shared condition.
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

// A plain blocking socket to the loopback port, for clients on threads of their own.
int connectTo(quint16 port) {
    // The caller owns the returned descriptor and closes it; -1 means that the connection failed
    // and nothing is left to close.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends as much of bytes as the peer takes; false once it stops taking them.
bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, sending to a connection the server has closed would raise SIGPIPE
        // and end the test process.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        // send may take only part of the bytes; the loop goes on with what is left.
        bytes.remove_prefix(size_t(sent));
    }
    return true;
}

// Returns when the peer closes, on an error or when a receive timeout set on the socket runs out.
// On a connection that stays open without a timeout it would wait for ever.
std::string readToEnd(int fd) {
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) return out;
        out.append(buffer, size_t(got));
    }
}

TEST(McpServer, AnswersTheHttpChecksInOrder) {
    auto server = makeServer();
    server->start();
    const quint16 port = server->port();
    const std::string auth = bearer(*server);
    const std::string ping0 = R"({"jsonrpc":"2.0","id":0,"method":"ping"})";
    // The first rows show the order: an Origin is refused even with a good token, and a wrong
    // method or path is reported without one. Then the token is judged to the letter, with
    // "Bearer" in this case, one space and nothing after the token. The body comes last. Invalid
    // UTF-8 and 200 nested lists are both reported as invalid JSON, although the lists are well
    // formed.
    struct Case {
        std::string request;
        int status;
        std::string body;
    } cases[] = {
        {post("/mcp", ping0, auth + "Origin: x\r\n"), 403, "origin not accepted"},
        {"GET /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 405, "sse not supported"},
        {"DELETE /mcp HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", 405, "use POST"},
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
        {post("/mcp", "{\"method\":\"p\xff\"}", auth), 400,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"invalid JSON"}})"},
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
        // A notification is accepted without a body, so there is no type to announce.
        if (c.status == 202) {
            EXPECT_EQ(answer.head.find("Content-Type"), std::string::npos);
        }
    }
}

TEST(McpServer, EachStartHasANewTokenAndAStoppedServerRefusesTheOld) {
    auto server = makeServer();
    server->start();
    const std::string first = *server->token();
    // 43 characters of this alphabet carry 6 bits each, enough for 32 bytes without padding.
    EXPECT_TRUE(std::regex_match(first, std::regex("^[A-Za-z0-9_-]{43}$")));
    server->stop();
    // Stopping drops the token, so code that dereferences it must not run on a stopped server.
    EXPECT_FALSE(server->token());
    server->start();
    EXPECT_NE(*server->token(), first);
    // Sent to the running server with the token of the run before, which must no longer open it.
    const auto answer = parseAnswer(rawExchange(
        server->port(), post("/mcp", R"({"id":1,"method":"ping"})", "Authorization: Bearer " + first + "\r\n")));
    EXPECT_EQ(answer.status, 401);
}

TEST(McpServer, StalledConnectionsDoNotHoldBackAWellFormedRequest) {
    McpServerOptions options;
    // Short, so that the deadline for the stalled connections passes within the 3 seconds the test
    // waits at the end.
    options.requestTimeout = std::chrono::milliseconds(300);
    auto server = makeServer(options);
    server->start();
    // Owns the sockets until the end of the test; they connect but send nothing.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost("127.0.0.1", server->port());
    }
    // One more that sends half a request and stops.
    QTcpSocket partial;
    partial.connectToHost("127.0.0.1", server->port());
    test::spinUntil([&] { return partial.state() == QAbstractSocket::ConnectedState; });
    // Announces 100 bytes and sends one, so the server has an accepted head and goes on waiting
    // for the body.
    const std::string stalled =
        "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer(*server) + "Content-Length: 100\r\n\r\n{";
    partial.write(stalled.c_str());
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
    // Both requests go out in one write, so the second is already there while the first is being
    // answered.
    std::string twoRequests;
    for (int id : {1, 2}) {
        const std::string body =
            R"({"id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":"ping"}})";
        twoRequests += "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer(*server) +
                       "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    socket.write(twoRequests.data(), qint64(twoRequests.size()));
    QByteArray got;
    // Answers can arrive in pieces, so the bytes are collected until both have come.
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.count("\"pong\"") == 2;
    }));
    EXPECT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    // Answers must come in the order of the requests, as a client on one connection can rely on
    // nothing else in HTTP/1.1.
    EXPECT_LT(got.indexOf("\"id\":1"), got.indexOf("\"id\":2"));
}

TEST(McpServer, TellsAnAskingClientToGoOnAndRefusesAnOversizedBody) {
    McpServerOptions options;
    // Small enough for the last check to go one byte over it with 1025 spaces.
    options.limits.maxBodyBytes = 1024;
    auto server = makeServer(options);
    server->start();
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(test::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    const std::string body = R"({"id":5,"method":"ping"})";
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer(*server) +
                             "Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    // Only the head is sent. A client that asks with Expect holds its body back, so the server has
    // to speak first.
    socket.write(head.c_str());
    QByteArray got;
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.contains("\r\n\r\n");
    }));
    // The interim answer must be the very first thing sent, and it has no body of its own.
    EXPECT_TRUE(got.startsWith("HTTP/1.1 100 Continue\r\n\r\n"));
    socket.write(body.c_str());
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return got.contains("\"id\":5");
    }));
    const auto tooLarge =
        parseAnswer(rawExchange(server->port(), post("/mcp", std::string(1025, ' '), bearer(*server))));
    // The token is good and the path is right, so the size alone decides.
    EXPECT_EQ(tooLarge.status, 413);
}

TEST(McpServer, ProvesItsTokenToAChallengeAndServesWhatFollowsOnThatConnection) {
    auto server = makeServer();
    server->start();
    // 43 characters, a length the server accepts; the last bad value further down has the same
    // length and differs only in its character.
    const std::string challenge(43, 'c');
    // Asks without an Authorization header: the caller has not shown a token and wants the server
    // to prove that it knows the same one.
    const auto ask = [&](const std::string& value) {
        return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(mcpChallengeHeader) + ": " + value +
               "\r\nContent-Length: 0\r\n\r\n";
    };
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(test::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    socket.write(QByteArray::fromStdString(ask(challenge)));
    QByteArray got;
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        // Waits for the body too, so that nothing of this answer is left to mix with the next one.
        return got.contains("\r\n\r\nunauthorized");
    }));
    const auto proved = parseAnswer(got.toStdString());
    EXPECT_EQ(proved.status, 401);
    // The proof is computed here from the token and the challenge, as a client that knows the
    // token can do to compare.
    EXPECT_NE(
        proved.head.find(std::string(mcpProofHeader) + ": " + *mcpTokenProof(*server->token(), challenge) + "\r\n"),
        std::string::npos)
        << proved.head;
    // Unlike other refusals this one leaves the connection open, so the client can send its real
    // request to the server it has just checked.
    EXPECT_NE(proved.head.find("Connection: keep-alive"), std::string::npos);
    const std::string ping = R"({"jsonrpc":"2.0","id":8,"method":"ping"})";
    socket.write(QByteArray::fromStdString(post("/mcp", ping, bearer(*server))));
    // Drops the first answer, so that the parse below sees only the second.
    got.clear();
    ASSERT_TRUE(test::spinUntil([&] {
        got += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }));
    EXPECT_EQ(parseAnswer(got.toStdString()).body, R"({"jsonrpc":"2.0","id":8,"result":{}})");

    // No proof for what is no challenge, and the connection closes as for any refusal.
    for (const std::string bad : {std::string(15, 'c'), std::string(129, 'c'), std::string(43, '=')}) {
        const auto refused = parseAnswer(rawExchange(server->port(), ask(bad)));
        EXPECT_EQ(refused.status, 401);
        EXPECT_EQ(refused.head.find(mcpProofHeader), std::string::npos) << bad;
    }
}

TEST(McpServer, ATakenPortIsReportedAsInUse) {
    QTcpServer squatter;
    // Holds the port for the whole test, so the bind below must fail.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, 0));
    McpServerOptions options;
    auto dispatcher =
        std::make_shared<McpDispatcher>(std::make_shared<McpToolRegistry>(std::vector<McpTool>{}, nullptr),
                                        std::make_shared<McpResourceRegistry>(), McpServerInfo{});
    options.port = squatter.serverPort();
    McpServer server(dispatcher, options);
    try {
        server.start();
        // Reached only if start() does not throw; an exception of another type would also fail the
        // test.
        FAIL() << "bound a taken port";
    } catch (const McpBindError& error) {
        EXPECT_TRUE(error.addressInUse());
    }
    // A failed start leaves the server unbound and without a token, so nobody can publish an
    // endpoint that does not answer.
    EXPECT_FALSE(server.isBound());
    EXPECT_FALSE(server.token());
}

TEST(McpServer, CurlSeesTheSameAnswers) {
    if (QStandardPaths::findExecutable("curl").isEmpty()) GTEST_SKIP() << "curl is not installed";
    auto server = makeServer();
    server->start();
    QProcess curl;
    // The scheme is written in lower case on purpose and must be refused. "-D -" prints the
    // answer's head to the output, and "-d" makes the request a POST.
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

// The Host must name this machine by a loopback name or address, in any case, with the server's
// own port or none. A missing or empty one is refused too, even with a good token.
TEST(McpServer, JudgesARequestByItsHeadBeforeReadingItsBody) {
    auto server = makeServer();
    server->start();
    const quint16 port = server->port();
    const std::string ping = R"({"jsonrpc":"2.0","id":3,"method":"ping"})";
    // Builds a head alone and announces any length, whether or not a body follows.
    const auto head = [&](const std::string& host, const std::string& auth, size_t length) {
        return "POST /mcp HTTP/1.1\r\nHost: " + host + "\r\n" + auth + "Content-Length: " + std::to_string(length) +
               "\r\n\r\n";
    };
    const std::string port_ = std::to_string(port);
    struct Case {
        std::string host;
        bool withToken;
        int status;
    } cases[] = {
        {"127.0.0.1:" + port_, true, 200},     {"localhost:" + port_, true, 200},
        {"[::1]:" + port_, true, 200},         {"LocalHost", true, 200},
        {"evil.example:" + port_, true, 403},  {"127.0.0.1:1", true, 403},
        {"127.0.0.1.evil.example", true, 403}, {"", true, 403},
        {"127.0.0.1:" + port_, false, 401},
        // A second Host is refused whatever the first says.
        {"127.0.0.1:" + port_ + "\r\nHost: evil.example", true, 400},
    };
    for (const Case& c : cases) {
        // Only the head is sent: a refusal must not wait for the 4 MiB it announces.
        const std::string auth = c.withToken ? bearer(*server) : std::string();
        if (c.status != 200) {
            // The announced 4 << 20 bytes never come, so an answer at all shows that the server
            // did not wait for them.
            const auto answer = parseAnswer(rawExchange(port, head(c.host, auth, 4 << 20)));
            EXPECT_EQ(answer.status, c.status) << c.host;
        } else {
            // An accepted request would keep its connection open, so this one asks for it to be
            // closed after the answer.
            const auto answer =
                parseAnswer(rawExchange(port, head(c.host, auth + "Connection: close\r\n", ping.size()) + ping));
            EXPECT_EQ(answer.status, 200) << c.host;
        }
    }
    EXPECT_EQ(parseAnswer(rawExchange(port, "POST /mcp HTTP/1.1\r\n" + bearer(*server) + "Content-Length: 2\r\n\r\n{}"))
                  .status,
              403)
        << "no Host at all";
}

// A body is charged to the budget with its announced length as soon as its head is accepted, and
// the charge is given back once the request has been answered.
TEST(McpServer, BodiesOfAuthorisedRequestsShareOneBudget) {
    McpServerOptions options;
    // 1 MiB holds one body of a little over 800 KiB but not two, which would need more than 1.5
    // MiB.
    options.maxBufferedBytes = 1 << 20;
    auto server = makeServer(options);
    server->start();
    // The spaces after the object are valid JSON whitespace, so the padded body is still an
    // ordinary ping.
    const std::string body = R"({"jsonrpc":"2.0","id":4,"method":"ping"})" + std::string(800 * 1024, ' ');
    const std::string head = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer(*server) +
                             "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    QTcpSocket first;
    first.connectToHost("127.0.0.1", server->port());
    ASSERT_TRUE(test::spinUntil([&] { return first.state() == QAbstractSocket::ConnectedState; }));
    first.write(head.c_str());
    // No byte of the body has been sent yet; the count comes from Content-Length alone. Without
    // this wait the second request could arrive before the first has taken its share.
    ASSERT_TRUE(test::spinUntil([&] { return server->bufferedBytes() == int64_t(body.size()); }));

    const auto second = parseAnswer(rawExchange(server->port(), head));
    EXPECT_EQ(second.status, 503) << "a body past the budget is refused before it is read";

    // The refusal of the second request must not disturb the first, which can still finish.
    first.write(body.data(), qint64(body.size()));
    QByteArray got;
    ASSERT_TRUE(test::spinUntil(
        [&] {
            got += first.readAll();
            return first.state() == QAbstractSocket::UnconnectedState;
        },
        10000));
    EXPECT_TRUE(got.startsWith("HTTP/1.1 200"));
    EXPECT_EQ(server->bufferedBytes(), 0) << "given back with the answer";
}

// The 250 bodies add up to about 1000 MiB. Keeping even a part of them would show clearly against
// the allowed growth of 100 MiB.
TEST(McpServer, TokenlessBodiesLeaveMemoryWhereItWas) {
    auto server = makeServer();
    server->start();
    const quint16 port = server->port();
    const std::string body(4 << 20, 'x');
    const std::string head =
        "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    // Measured after the body was built, so the client's own 4 MiB are in both readings.
    const long before = residentKb();
    std::atomic<int> refused{0};
    std::atomic<bool> done{false};
    // Needs its own thread: the blocking calls would otherwise stop the event loop that has to
    // answer them.
    std::thread stranger([&] {
        for (int i = 0; i < 250; ++i) {
            const int fd = connectTo(port);
            if (fd < 0) continue;
            // The result of sending the body is ignored, since the server may refuse and close
            // while it is still under way. The answer is read either way.
            if (sendAll(fd, head)) sendAll(fd, body);
            // Not every answer is sure to be seen: a close with unread data can reset the
            // connection and discard it. The test therefore asks only for more than none.
            if (readToEnd(fd).starts_with("HTTP/1.1 401")) ++refused;
            ::close(fd);
        }
        done = true;
    });
    const bool finished = test::spinUntil([&] { return done.load(); }, 60000);
    stranger.join();
    ASSERT_TRUE(finished);
    // Waits until the server has let go of all the connections, so that their buffers do not count
    // in the second reading.
    ASSERT_TRUE(test::spinUntil([&] { return server->connectionCount() == 0; }, 10000));
    const long after = residentKb();
    std::printf("RSS before %ld kB, after 250 token-less 4 MiB bodies %ld kB; %d answered 401\n", before, after,
                refused.load());
    EXPECT_GT(refused.load(), 0);
    EXPECT_EQ(server->bufferedBytes(), 0);
    if (kMemoryIsMeasurable) {
        EXPECT_LT(after - before, 100 * 1024);
    }
    // A rightful client is still served after all the refused ones.
    const auto answer = parseAnswer(rawExchange(port, post("/mcp", R"({"id":9,"method":"ping"})", bearer(*server))));
    EXPECT_EQ(answer.status, 200);
}

// A server whose one tool answers 256 KiB, counting its calls.
constexpr size_t kLargeAnswerBytes = 256 * 1024;

// The counter is atomic and shared because the handler raises it on the server's thread while a
// client thread reads it. It counts calls that were run, whether or not the client took the
// answer.
std::unique_ptr<McpServer> makeLargeAnswerServer(McpServerOptions options, std::shared_ptr<std::atomic<int>> calls) {
    options.port = 0;
    McpTool large;
    large.name = "large";
    large.inputSchema = Json{{"type", "object"}, {"properties", Json::object()}};
    large.handler = [calls](Json) -> Task<Json> {
        ++*calls;
        co_return mcpToolResult(std::string(kLargeAnswerBytes, 'x'));
    };
    auto registry = std::make_shared<McpToolRegistry>(std::vector<McpTool>{large}, nullptr);
    auto dispatcher = std::make_shared<McpDispatcher>(registry, std::make_shared<McpResourceRegistry>(),
                                                      McpServerInfo{"vireldeck", "development", mcpInstructions()});
    return std::make_unique<McpServer>(dispatcher, options);
}

// A kept-alive call of the large tool, its body padded to 16 KiB so that a few hundred of them
// fill the kernel's buffers between client and server.
std::string largeCall(const McpServer& server, int id) {
    // The padding follows the JSON value, where whitespace is allowed, so the request stays valid.
    const std::string body = R"({"jsonrpc":"2.0","id":)" + std::to_string(id) +
                             R"(,"method":"tools/call","params":{"name":"large"}})" + std::string(16 * 1024, ' ');
    return "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\n" + bearer(server) +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Answers a client may have been sent without taking them: what the cap lets through, plus
// what the loopback's kernel buffers (a few MB each way) hold.
constexpr int kAnswersPastTheCap = 64;

// A client that sends without reading must not make the server pile up answers. The server has to
// stop reading once enough are waiting, and go on without losing or reordering a request when the
// client takes them.
TEST(McpServer, ReadsNoMoreOfAClientThatTakesNoAnswersUntilItTakesThem) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto server = makeLargeAnswerServer({}, calls);
    server->start();
    const int fd = connectTo(server->port());
    ASSERT_GE(fd, 0);
    // Sends until the server stops reading (a send waits 2 s in vain), reading nothing; then
    // takes every answer while it sends the rest of the request it was cut off in.
    std::atomic<int> started{0};
    // -1 marks that the stall was not reached, which the check for more than 0 calls would catch.
    std::atomic<int> callsAtStall{-1};
    std::atomic<bool> sendingDone{false};
    std::atomic<bool> done{false};
    std::string got;
    std::thread client([&] {
        // Turns a send that makes no progress for 2 seconds into a short or failed one, which is
        // how the client notices that the server has stopped reading.
        const timeval wait{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        std::string rest;
        for (int id = 0; id < 2000 && rest.empty(); ++id) {
            const std::string request = largeCall(*server, id);
            ++started;
            // A blocking send returns short only once it has waited its time in vain.
            const ssize_t sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            // Keeps the unsent tail: if 10000 bytes were taken, rest begins at byte 10000. A send
            // that took nothing returns -1, which counts as 0, so the whole request is kept. A
            // non-empty rest also ends the loop.
            if (sent < ssize_t(request.size())) rest = request.substr(size_t(std::max<ssize_t>(sent, 0)));
        }
        // Taken before the first read, because reading lets the server go on and the count rise.
        callsAtStall = calls->load();
        // Sending and reading must overlap: the server takes the rest only as its answers are
        // taken, so doing one after the other on this thread could leave both sides waiting.
        std::thread finisher([&] {
            // A timeout of zero means no limit, so this send waits as long as the server needs.
            const timeval noLimit{0, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &noLimit, sizeof noLimit);
            sendAll(fd, rest);
            sendingDone = true;
        });
        // Ends the loop if nothing arrives for 20 seconds, so a lost answer fails the test and
        // does not hang it.
        const timeval readWait{20, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &readWait, sizeof readWait);
        char buffer[65536];
        int answers = 0;
        size_t counted = 0;
        while (answers < started) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, size_t(n));
            // The search goes on one past the last match, so no answer is counted twice, and one
            // whose status line was split between two reads is found when the rest arrives.
            for (size_t at; (at = got.find("HTTP/1.1 200", counted)) != std::string::npos; counted = at + 1) ++answers;
        }
        finisher.join();
        done = true;
    });
    const bool finished = test::spinUntil([&] { return done.load(); }, 120000);
    client.join();
    ::close(fd);
    ASSERT_TRUE(finished);
    std::printf("%d requests sent before the server stopped reading, %d answered by then\n", started.load(),
                callsAtStall.load());
    ASSERT_GT(callsAtStall.load(), 0);
    // At 256 KiB each, 64 answers are about 16 MiB, the most that may be waiting for a client that
    // reads nothing.
    EXPECT_LE(callsAtStall.load(), kAnswersPastTheCap);
    EXPECT_LT(callsAtStall.load(), started.load()) << "the server read every request while no answer was taken";
    EXPECT_TRUE(sendingDone.load());
    // Every request is answered once the client reads, in order.
    EXPECT_EQ(calls->load(), started.load());
    size_t at = 0;
    for (int id = 0; id < started; ++id) {
        // Starts from the previous match, so answers out of order are not found. The comma keeps
        // id 1 from matching id 10.
        at = got.find("\"id\":" + std::to_string(id) + ",", at);
        ASSERT_NE(at, std::string::npos) << "answer " << id;
    }
    EXPECT_TRUE(test::spinUntil([&] { return server->connectionCount() == 0; }, 10000));
}

// Here the client never reads at all, so waiting for it must end: the server closes the
// connection, which in turn makes the client's blocked send fail.
TEST(McpServer, ClosesAClientThatTakesNothingItWasSentForTheRequestDeadline) {
    McpServerOptions options;
    // Short, so that the stall runs into the deadline well within the 60 seconds allowed below.
    options.requestTimeout = std::chrono::milliseconds(500);
    auto calls = std::make_shared<std::atomic<int>>(0);
    auto server = makeLargeAnswerServer(options, calls);
    server->start();
    const int fd = connectTo(server->port());
    ASSERT_GE(fd, 0);
    std::atomic<int> sent{0};
    std::atomic<bool> done{false};
    std::thread client([&] {
        // 1000 requests would be 250 MB of answers; the sending ends when the server closes.
        for (int id = 0; id < 1000 && sendAll(fd, largeCall(*server, id)); ++id) ++sent;
        done = true;
    });
    // Both conditions matter: the client has stopped sending and the server has forgotten the
    // connection.
    const bool closed = test::spinUntil([&] { return done.load() && server->connectionCount() == 0; }, 60000);
    client.join();
    ::close(fd);
    std::printf("%d requests sent, %d answered, before the server closed the connection\n", sent.load(), calls->load());
    ASSERT_TRUE(closed);
    EXPECT_LE(calls->load(), kAnswersPastTheCap);
    // Fewer than 1000 means that the sending was cut off and did not simply run out.
    EXPECT_LT(sent.load(), 1000);
    // The close also gives back whatever the unfinished request had been charged.
    EXPECT_EQ(server->bufferedBytes(), 0);
}

TEST(McpServer, AClientIsServedWhileAnotherUserHoldsThreeHundredIdleConnections) {
    auto server = makeServer();
    server->start();
    const quint16 port = server->port();
    // Another local user keeps 300 connections open that never send a byte, and opens a new one
    // for each the server closes.
    std::atomic<bool> stop{false};
    std::atomic<int> opened{0};
    std::atomic<int> reopened{0};
    // Fills the server beyond what it holds: it counts 256 connections, so 44 of the 300 are
    // connected in the kernel but still waiting to be accepted.
    std::thread squatter([&] {
        std::vector<pollfd> held(300);
        for (pollfd& slot : held) {
            slot = {connectTo(port), POLLIN, 0};
            ++opened;
        }
        while (!stop) {
            // Wakes up every 50 ms even when nothing happens, so that it notices the stop flag.
            if (::poll(held.data(), held.size(), 50) <= 0) continue;
            for (pollfd& slot : held) {
                // These connections never ask for anything, so an event on one is a sign that the
                // server has ended it. A failed connect leaves -1 in the slot, which poll passes
                // over.
                if (slot.revents == 0) continue;
                ::close(slot.fd);
                slot = {connectTo(port), POLLIN, 0};
                ++reopened;
            }
        }
        for (const pollfd& slot : held) ::close(slot.fd);
    });
    // The server holds as many as it takes and the rest wait: the house is full before the client comes.
    ASSERT_TRUE(test::spinUntil([&] { return opened == 300 && server->connectionCount() == 256; }, 30000));
    // The client is another process as an agent's would be: it sends its request as soon as it
    // is connected, while this thread's event loop serves.
    std::atomic<int> served{0};
    std::atomic<bool> pinged{false};
    const std::string auth = bearer(*server);
    // The pings go one after the other, each over a new connection that has to get in among the
    // waiting ones.
    std::thread client([&] {
        for (int i = 0; i < 10; ++i) {
            const std::string ping = R"({"jsonrpc":"2.0","id":)" + std::to_string(i) + R"(,"method":"ping"})";
            const int fd = connectTo(port);
            if (fd < 0) continue;
            // Limits each wait to 10 seconds without data, so a ping that is not served is counted
            // as missed and the next one goes ahead.
            const timeval wait{10, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The comparison adds 1 for a status of 200 and 0 for anything else.
            if (sendAll(fd, post("/mcp", ping, auth))) served += parseAnswer(readToEnd(fd)).status == 200;
            ::close(fd);
        }
        pinged = true;
    });
    // Leaves room for ten pings that each use up their 10 seconds, so a slow run ends in a count
    // and not in a timeout.
    const bool finished = test::spinUntil([&] { return pinged.load(); }, 150000);
    client.join();
    ASSERT_TRUE(finished);
    // Set only after the client has finished, so the pressure lasts through all ten pings.
    stop = true;
    squatter.join();
    std::printf("%d of 10 pings served; the squatter reopened %d connections\n", served.load(), reopened.load());
    EXPECT_EQ(served, 10);
    // Shows that the server did close idle connections and that new ones took their place, so the
    // pings were not served by an empty server.
    EXPECT_GT(reopened.load(), 0) << "the squatter kept the house full";
}

}  // namespace
}  // namespace vd
