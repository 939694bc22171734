// An MCP client with the token that sends requests on one connection and never reads an answer,
// through the real program: the program stops reading it, closes it once nothing it was sent has
// been taken for a while, keeps its memory, and serves everyone else and the window meanwhile.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <thread>

// A namespace of its own: the suite's files are compiled as one.
namespace vd::test::unread_answers {
namespace {

using namespace std::chrono_literals;

constexpr int kCalmCapMs = 90000;
// How long the client sends at most; the program that reads everything grew by over a gigabyte in it.
constexpr int kFloodMs = 25000;
// What one call of another client may wait while the flood goes on.
constexpr int kCallBudgetMs = 5000;
constexpr double kWorstFreezeMs = 250;
constexpr long kPeakOverKb = 1024L * 1024;
constexpr long kBackWithinKb = 150L * 1024;

struct Endpoint {
    quint16 port = 0;
    std::string token;
};

Endpoint endpointIn(const QString& home) {
    QFile file(home + QStringLiteral("/.vireldeck/mcp.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject value = QJsonDocument::fromJson(file.readAll()).object();
    return {quint16(QUrl(value.value(QStringLiteral("url")).toString()).port()),
            value.value(QStringLiteral("token")).toString().toStdString()};
}

// Sends kept-alive `tools/list` calls back to back on one connection and reads nothing, until
// the program closes it or `stop`; counts what went out.
class UnreadingClient {
  public:
    explicit UnreadingClient(const Endpoint& endpoint) : _endpoint(endpoint) {}
    ~UnreadingClient() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }

    void start() {
        _thread = std::thread([this] { run(); });
    }
    void stop() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }
    bool done() const { return _done; }
    bool closedByProgram() const { return _closedByProgram; }
    int sent() const { return _sent; }

  private:
    void run() {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(_endpoint.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // A send that waits looks at `stop` again every 200 ms.
            const timeval wait{0, 200000};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            send(fd);
        }
        ::close(fd);
        _done = true;
    }

    void send(int fd) {
        const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
        const std::string request =
            "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(_endpoint.port) + "\r\nAuthorization: Bearer " +
            _endpoint.token + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        size_t offset = 0;
        while (!_stop) {
            const ssize_t n = ::send(fd, request.data() + offset, request.size() - offset, MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
            if (n <= 0) {
                _closedByProgram = true;
                return;
            }
            offset += size_t(n);
            if (offset == request.size()) {
                offset = 0;
                ++_sent;
            }
        }
    }

    Endpoint _endpoint;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<bool> _done{false};
    std::atomic<bool> _closedByProgram{false};
    std::atomic<int> _sent{0};
};

TEST(McpUnreadAnswers, AClientThatNeverReadsIsStoppedAndClosedWhileMemoryAndTheWindowHold) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    VireldeckProgram program(buildPath(VD_VIRELDECK_BINARY));
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < kWorstFreezeMs; },
        kCalmCapMs))
        << probe.summary();
    const Endpoint endpoint = endpointIn(program.home());
    ASSERT_NE(endpoint.port, 0);
    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();

    UnreadingClient client(endpoint);
    client.start();
    // Another client's calls go on meanwhile, each within its budget.
    QElapsedTimer flooding;
    flooding.start();
    double slowestCall = 0;
    int calls = 0;
    int unanswered = 0;
    while (!client.done() && flooding.elapsed() < kFloodMs) {
        double seconds = 0;
        const QJsonObject answer = program.callTool(QStringLiteral("get_project"), {}, kCallBudgetMs * 2, &seconds);
        unanswered += answer.isEmpty();
        slowestCall = std::max(slowestCall, seconds);
        ++calls;
        // One call a ping: at the agent's pace rather than as fast as the loop runs.
        const int pings = probe.answeredCount();
        static_cast<void>(QTest::qWaitFor([&] { return probe.answeredCount() > pings || client.done(); }, kCalmCapMs));
    }
    const double floodSeconds = double(flooding.elapsed()) / 1000;
    const bool closed = client.done() && client.closedByProgram();
    client.stop();
    const long peak = program.peakResidentKb();
    long after = program.settledResidentKb();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after - before < kBackWithinKb;
        },
        kCalmCapMs));
    const double worst = probe.worstSinceMs(mark);
    std::printf(
        "%d unread requests sent in %.1f s; resident %ld MB before, peak %ld MB, %ld MB after; %d calls "
        "beside, the slowest %.2f s; %s\n",
        client.sent(), floodSeconds, before / 1024, peak / 1024, after / 1024, calls, slowestCall,
        probe.summary(mark).c_str());
    EXPECT_TRUE(closed) << "the program never closed the client that took nothing";
    EXPECT_LT(peak - before, kPeakOverKb);
    EXPECT_LT(after - before, kBackWithinKb);
    EXPECT_EQ(unanswered, 0);
    EXPECT_LT(slowestCall * 1000, kCallBudgetMs);
    EXPECT_LT(worst, kWorstFreezeMs) << probe.summary(mark);
}

}  // namespace
}  // namespace vd::test::unread_answers
