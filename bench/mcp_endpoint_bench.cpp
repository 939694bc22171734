// The MCP endpoint under a loopback client: the latency of `ping` (goal: p99 under 10 ms with the
// app idle) and the memory held across 10,000 sequential requests (goal: no growth). The server
// runs on the main thread's event loop as in the application; the client is a blocking socket on
// its own thread.
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/server/mcp_server.h"
#include "services/mcp/wire/http_request_reader.h"
#include "services/mcp/wire/mcp_http_decision.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QThread>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The bytes the allocator has handed out and not had back: unlike the resident set, it does not
// count freed pages the allocator keeps for later, so only what is still held shows.
double heapInUseMegabytes() {
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string pingRequest(const std::string& token, int id, bool close) {
    const std::string body = R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"ping"})";
    std::string out = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer ";
    out.append(token).append("\r\nContent-Type: application/json\r\n");
    if (close) out.append("Connection: close\r\n");
    out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n\r\n").append(body);
    return out;
}

// Reads one answer (head and Content-Length body) from a blocking socket.
bool readAnswer(QTcpSocket& socket) {
    QByteArray got;
    qsizetype need = -1;
    while (need < 0 || got.size() < need) {
        if (!socket.waitForReadyRead(5000)) return false;
        got += socket.readAll();
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (need < 0 && end >= 0) {
            const qsizetype at = got.indexOf("Content-Length: ");
            need = end + 4 + got.mid(at + 16, got.indexOf("\r\n", at) - at - 16).toLongLong();
        }
    }
    return got.startsWith("HTTP/1.1 200");
}

struct Figures {
    std::vector<double> keepAliveMs;
    std::vector<double> freshMs;
    double rssBefore = 0;
    double rssAfter = 0;
    double heapBefore = 0;
    double heapAfter = 0;
    bool failed = false;
};

void client(quint16 port, const std::string& token, Figures& figures) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    if (!socket.waitForConnected(5000)) {
        figures.failed = true;
        return;
    }
    const auto one = [&](int id) {
        const std::string request = pingRequest(token, id, false);
        const auto start = std::chrono::steady_clock::now();
        socket.write(request.data(), qint64(request.size()));
        socket.waitForBytesWritten(5000);
        if (!readAnswer(socket)) figures.failed = true;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (int i = 0; i < 500; ++i) one(i);
    // The timings' own memory is taken first: it is not the server's.
    figures.keepAliveMs.reserve(10000);
    figures.freshMs.reserve(1000);
    figures.heapBefore = heapInUseMegabytes();
    figures.rssBefore = residentMegabytes();
    for (int i = 0; i < 10000 && !figures.failed; ++i) figures.keepAliveMs.push_back(one(i));
    figures.heapAfter = heapInUseMegabytes();
    figures.rssAfter = residentMegabytes();
    // A new connection per request, as a client without keep-alive does.
    for (int i = 0; i < 1000 && !figures.failed; ++i) {
        QTcpSocket fresh;
        const std::string request = pingRequest(token, i, true);
        const auto start = std::chrono::steady_clock::now();
        fresh.connectToHost("127.0.0.1", port);
        if (!fresh.waitForConnected(5000)) figures.failed = true;
        fresh.write(request.data(), qint64(request.size()));
        fresh.waitForBytesWritten(5000);
        if (!readAnswer(fresh)) figures.failed = true;
        figures.freshMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

std::shared_ptr<vd::McpDispatcher> dispatcher() {
    return std::make_shared<vd::McpDispatcher>(
        std::make_shared<vd::McpToolRegistry>(std::vector<vd::McpTool>{}, nullptr),
        std::make_shared<vd::McpResourceRegistry>(),
        vd::McpServerInfo{"vireldeck", "development", vd::mcpInstructions()});
}

// The reader and the checks alone, per request.
void BM_ReadAndDecidePing(benchmark::State& state) {
    const vd::McpEndpointAccess access{std::string(43, 'A'), 0};
    const std::string bytes = pingRequest(*access.token, 1, false);
    for (auto _ : state) {
        vd::HttpRequestReader reader;
        reader.feed(bytes);
        auto decision = vd::decideMcpHttp(reader.take(), access);
        benchmark::DoNotOptimize(decision);
    }
}
BENCHMARK(BM_ReadAndDecidePing);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    vd::McpServerOptions options;
    options.port = 0;
    vd::McpServer server(dispatcher(), options);
    server.start();
    Figures figures;
    const quint16 port = server.port();
    const std::string token = *server.token();
    QThread* thread = QThread::create([&] { client(port, token, figures); });
    QObject::connect(thread, &QThread::finished, &app, &QCoreApplication::quit);
    thread->start();
    app.exec();
    thread->wait();
    delete thread;
    if (figures.failed) std::printf("a request failed\n");
    const double p99 = percentile(figures.keepAliveMs, 0.99);
    std::printf(
        "ping p99 over 10,000 requests on one connection vs the 10 ms goal: ours %.3f ms (p50 %.3f ms), "
        "goal 10 ms, ratio %.1f\n",
        p99, percentile(figures.keepAliveMs, 0.5), 10.0 / p99);
    const double freshP99 = percentile(figures.freshMs, 0.99);
    std::printf(
        "ping p99 over 1,000 requests each on a new connection vs the 10 ms goal: ours %.3f ms, goal 10 ms, "
        "ratio %.1f\n",
        freshP99, 10.0 / freshP99);
    std::printf("heap in use across 10,000 requests, before vs after: %.3f MB, %.3f MB, ratio %.3f\n",
                figures.heapBefore, figures.heapAfter, figures.heapAfter / figures.heapBefore);
    std::printf("resident memory across the same requests (reported): %.1f MB, %.1f MB\n", figures.rssBefore,
                figures.rssAfter);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
