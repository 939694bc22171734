#include "services/mcp/server/mcp_server.h"

#include "core/l10n/localization_service.h"
#include "framework/async/serial_queue.h"
#include "framework/logging/log.h"
#include "services/mcp/wire/http_response.h"
#include "services/mcp/wire/mcp_http_decision.h"
#include "services/mcp/wire/mcp_token.h"
#include "services/mcp/wire/mcp_token_proof.h"

#include <QByteArray>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

namespace vd {

namespace {

constexpr qint64 readChunk = 64 * 1024;

// Body bytes held against the shared budget from a request's head to its answer.
class BufferLease {
  public:
    BufferLease() = default;
    BufferLease(std::shared_ptr<int64_t> budget, int64_t bytes) : _budget(std::move(budget)), _bytes(bytes) {
        *_budget += _bytes;
    }
    BufferLease(BufferLease&& other) noexcept
        : _budget(std::move(other._budget)), _bytes(std::exchange(other._bytes, 0)) {}
    BufferLease& operator=(BufferLease&& other) noexcept {
        release();
        _budget = std::move(other._budget);
        _bytes = std::exchange(other._bytes, 0);
        return *this;
    }
    ~BufferLease() { release(); }

  private:
    void release() {
        if (_budget) *_budget -= _bytes;
        _budget.reset();
        _bytes = 0;
    }
    std::shared_ptr<int64_t> _budget;
    int64_t _bytes = 0;
};

struct Connection {
    QPointer<QTcpSocket> socket;
    HttpRequestReader reader;
    QTimer* deadline = nullptr;
    // Accepted in this order; the oldest is closed first when room is needed.
    uint64_t serial = 0;
    // Showed the token in a head (then it is a client of this run, not a stranger).
    bool authorised = false;
    // The current request's head passed the checks.
    bool headAdmitted = false;
    BufferLease body;
    bool awaitingAnswer = false;
    bool closing = false;
    bool continueSent = false;
    // Its next request waits until its client has taken enough of the answers sent.
    bool heldBack = false;
};

struct Pending {
    QPointer<QTcpSocket> socket;
    HttpRequest request;
    BufferLease body;
};

}  // namespace

struct McpServer::State : std::enable_shared_from_this<McpServer::State> {
    std::shared_ptr<McpDispatcher> dispatcher;
    McpServerOptions options;
    std::unique_ptr<QTcpServer> server;
    std::optional<std::string> token;
    uint16_t boundPort = 0;
    // Bumped at every stop so that an answer computed for an older run is dropped.
    uint64_t run = 0;
    std::unordered_map<QTcpSocket*, std::unique_ptr<Connection>> connections;
    uint64_t accepted = 0;
    std::shared_ptr<int64_t> buffered = std::make_shared<int64_t>(0);
    std::deque<Pending> queue;
    bool serving = false;
    // Reads each request's JSON and writes each answer's: a long timeline is tens of milliseconds
    // of JSON each way, which the window (this server's thread) cannot spare.
    SerialQueue json;

    void accept();
    bool makeRoom();
    void onReadable(QTcpSocket* socket);
    void onWritten(QTcpSocket* socket);
    void readFrom(Connection& connection);
    bool admitHead(Connection& connection);
    void finish(Connection& connection, const McpHttpResponse& response, bool keepAlive);
    // Writes an answer already laid out for the wire: status line, headers and body.
    void finishWire(Connection& connection, const QByteArray& wire, bool keepAlive);
    void drop(QTcpSocket* socket);
    void armDeadline(Connection& connection, std::chrono::milliseconds after);
    void scheduleNext();
    void serveNext();
    void closeAll();
};

namespace {

Task<void> answerOne(std::shared_ptr<McpServer::State> state, Pending pending);

}  // namespace

void McpServer::State::armDeadline(Connection& connection, std::chrono::milliseconds after) {
    connection.deadline->start(after);
}

void McpServer::State::accept() {
    while (server && server->hasPendingConnections()) {
        QTcpSocket* socket = server->nextPendingConnection();
        if (!socket) break;
        if (int(connections.size()) >= options.maxConnections && !makeRoom()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Bounds what Qt buffers for a client that sends while its previous request is answered.
        socket->setReadBufferSize(readChunk);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        connection->serial = ++accepted;
        connection->reader = HttpRequestReader(options.limits);
        connection->deadline = new QTimer(socket);
        connection->deadline->setSingleShot(true);
        std::weak_ptr<State> weak = weak_from_this();
        QObject::connect(connection->deadline, &QTimer::timeout, socket, [weak, socket] {
            if (auto self = weak.lock()) {
                auto found = self->connections.find(socket);
                // A request being answered is never cut off by its deadline.
                if (found != self->connections.end() && !found->second->awaitingAnswer) self->drop(socket);
            }
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [weak, socket] {
            if (auto self = weak.lock()) self->onReadable(socket);
        });
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [weak, socket] {
            if (auto self = weak.lock()) self->onWritten(socket);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [weak, socket] {
            if (auto self = weak.lock()) self->drop(socket);
        });
        Connection& ref = *connection;
        connections.emplace(socket, std::move(connection));
        armDeadline(ref, options.requestTimeout);
        // A client's head is usually in already: read it now (a non-blocking look), so that a flood
        // of strangers' connections behind it cannot close it as the oldest before it is read.
        if (socket->bytesAvailable() > 0) {
            onReadable(socket);
        } else {
            socket->waitForReadyRead(0);
        }
    }
}

// Closes the oldest connection that never showed the token, else the oldest authorised one that
// sits idle between requests; a connection with a request in flight is never closed for room.
bool McpServer::State::makeRoom() {
    const auto rank = [](const Connection& c) { return std::pair(c.authorised, c.serial); };
    QTcpSocket* oldest = nullptr;
    for (const auto& [socket, connection] : connections) {
        if (connection->awaitingAnswer || connection->headAdmitted) continue;
        if (!oldest || rank(*connection) < rank(*connections.at(oldest))) oldest = socket;
    }
    if (!oldest) return false;
    drop(oldest);
    return true;
}

void McpServer::State::drop(QTcpSocket* socket) {
    auto found = connections.find(socket);
    if (found == connections.end()) return;
    connections.erase(found);
    socket->disconnect();
    socket->abort();
    socket->deleteLater();
}

void McpServer::State::onReadable(QTcpSocket* socket) {
    auto found = connections.find(socket);
    if (found == connections.end()) return;
    readFrom(*found->second);
}

void McpServer::State::onWritten(QTcpSocket* socket) {
    auto found = connections.find(socket);
    if (found == connections.end()) return;
    Connection& connection = *found->second;
    if (connection.awaitingAnswer) return;
    if (socket->bytesToWrite() > 0) {
        // An answer being taken keeps its connection; one that nobody takes is cut off by the deadline.
        armDeadline(connection, options.requestTimeout);
    } else if (!connection.closing && !connection.reader.headRead() && connection.reader.buffered() == 0 &&
               socket->bytesAvailable() == 0) {
        armDeadline(connection, options.idleTimeout);
    }
    if (connection.heldBack && socket->bytesToWrite() <= options.maxUntakenAnswerBytes) {
        connection.heldBack = false;
        readFrom(connection);
    }
}

// Judges a request by its head as soon as it is read, before any more of its body is: a refused
// request is answered and its connection closed (but for a bridge's challenge), an admitted one
// reserves its body's bytes.
bool McpServer::State::admitHead(Connection& connection) {
    const McpEndpointAccess access{token, boundPort};
    std::optional<McpHttpResponse> refusal = refuseMcpHead(connection.reader.head(), access);
    if (!refusal) {
        connection.authorised = true;
        const auto length = int64_t(connection.reader.bodyLength());
        if (*buffered + length > options.maxBufferedBytes)
            refusal = McpHttpResponse::plain(503, "too many requests at once");
    }
    if (refusal) {
        // A bridge asking who listens before it sends anything keeps its connection for the
        // request it then sends, so that the request goes to the very server that answered.
        const bool challenge = std::any_of(refusal->headers.begin(), refusal->headers.end(),
                                           [](const auto& header) { return header.first == mcpProofHeader; });
        if (challenge && connection.reader.state() == HttpRequestReader::State::complete &&
            connection.reader.head().keepAlive()) {
            static_cast<void>(connection.reader.take());
            finish(connection, *refusal, true);
            return false;
        }
        // What was read of the refused request goes at once.
        connection.reader = HttpRequestReader(options.limits);
        finish(connection, *refusal, false);
        return false;
    }
    connection.headAdmitted = true;
    connection.body = BufferLease(buffered, int64_t(connection.reader.bodyLength()));
    return true;
}

void McpServer::State::readFrom(Connection& connection) {
    QTcpSocket* socket = connection.socket;
    if (!socket || connection.awaitingAnswer || connection.closing) return;
    if (socket->bytesToWrite() > options.maxUntakenAnswerBytes) {
        // Nothing more is read (Qt's read buffer and then the kernel's fill, and the client's
        // sending stalls) until the client takes its answers.
        connection.heldBack = true;
        return;
    }
    for (;;) {
        if (connection.reader.headRead() && !connection.headAdmitted && !admitHead(connection)) return;
        if (connection.reader.state() != HttpRequestReader::State::incomplete || socket->bytesAvailable() <= 0) break;
        const QByteArray chunk = socket->read(readChunk);
        if (chunk.isEmpty()) break;
        connection.reader.feed(std::string_view(chunk.constData(), size_t(chunk.size())));
    }
    switch (connection.reader.state()) {
        case HttpRequestReader::State::incomplete:
            // A client that asks first (curl does for large bodies) is told to go on rather than left waiting.
            if (connection.headAdmitted && !connection.continueSent) {
                const std::string* expect = connection.reader.head().header("expect");
                if (expect && expect->size() == 12 && QByteArray::fromStdString(*expect).toLower() == "100-continue") {
                    connection.continueSent = true;
                    socket->write("HTTP/1.1 100 Continue\r\n\r\n");
                }
            }
            return;
        case HttpRequestReader::State::failed:
            finish(connection,
                   McpHttpResponse::plain(connection.reader.failureStatus(), connection.reader.failureText()), false);
            return;
        case HttpRequestReader::State::complete:
            connection.continueSent = false;
            connection.headAdmitted = false;
            connection.awaitingAnswer = true;
            connection.deadline->stop();
            queue.push_back(Pending{socket, connection.reader.take(), std::move(connection.body)});
            scheduleNext();
            return;
    }
}

void McpServer::State::finish(Connection& connection, const McpHttpResponse& response, bool keepAlive) {
    finishWire(connection, QByteArray::fromStdString(response.serialize(keepAlive)), keepAlive);
}

void McpServer::State::finishWire(Connection& connection, const QByteArray& wire, bool keepAlive) {
    QTcpSocket* socket = connection.socket;
    if (!socket) return;
    socket->write(wire);
    connection.awaitingAnswer = false;
    if (!keepAlive) {
        connection.closing = true;
        // A client that never reads its answer is cut off by the same deadline.
        armDeadline(connection, options.requestTimeout);
        socket->disconnectFromHost();
        return;
    }
    armDeadline(connection,
                connection.reader.state() == HttpRequestReader::State::incomplete && connection.reader.buffered() == 0
                    ? options.idleTimeout
                    : options.requestTimeout);
    // A request that arrived behind this one (pipelined or buffered by Qt) is read now.
    if (connection.reader.state() == HttpRequestReader::State::complete ||
        connection.reader.state() == HttpRequestReader::State::failed || socket->bytesAvailable() > 0) {
        std::weak_ptr<State> weak = weak_from_this();
        QMetaObject::invokeMethod(
            socket,
            [weak, socket] {
                if (auto self = weak.lock()) self->onReadable(socket);
            },
            Qt::QueuedConnection);
    }
}

void McpServer::State::scheduleNext() {
    if (serving || queue.empty()) return;
    serving = true;
    // Queued, so a long run of requests never nests one answer inside the previous one.
    std::weak_ptr<State> weak = weak_from_this();
    QMetaObject::invokeMethod(
        server.get(),
        [weak] {
            if (auto self = weak.lock()) self->serveNext();
        },
        Qt::QueuedConnection);
}

void McpServer::State::serveNext() {
    if (queue.empty()) {
        serving = false;
        return;
    }
    Pending pending = std::move(queue.front());
    queue.pop_front();
    (void)answerOne(shared_from_this(), std::move(pending));
}

void McpServer::State::closeAll() {
    queue.clear();
    auto open = std::move(connections);
    connections.clear();
    for (auto& [socket, connection] : open) {
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }
    serving = false;
}

namespace {

Task<Json> dispatchInEnglish(std::shared_ptr<McpDispatcher> dispatcher, McpRequest request) {
    Task<Json> running = LocalizationService::runInEnglish([&] { return dispatcher->dispatch(std::move(request)); });
    Json response = co_await running;
    co_return response;
}

Task<void> answerOne(std::shared_ptr<McpServer::State> state, Pending pending) {
    const uint64_t run = state->run;
    const bool keepAlive = pending.request.keepAlive();
    McpHttpResponse response = McpHttpResponse::empty(500);
    // A dispatched answer, laid out for the wire where its JSON is written: a long timeline's
    // answer is megabytes, which would be copied twice more on this thread.
    std::optional<QByteArray> wire;
    bool closeAfter = !keepAlive;
    try {
        Task<McpHttpDecision> reading =
            state->json.run([body = std::move(pending.request.body)] { return decideMcpBody(body); });
        McpHttpDecision decision = co_await std::move(reading);
        if (auto* answer = std::get_if<McpHttpResponse>(&decision)) {
            response = std::move(*answer);
            if (response.status == 500) closeAfter = true;
        } else {
            Task<Json> running = dispatchInEnglish(state->dispatcher, std::move(std::get<McpRequest>(decision)));
            Json body = co_await running;
            // The answer's JSON is freed where it is written.
            Task<QByteArray> writing = state->json.run([body = std::move(body), keepAlive]() mutable {
                std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
                body = Json();
                return QByteArray::fromStdString(McpHttpResponse::json(200, std::move(text)).serialize(keepAlive));
            });
            wire = co_await std::move(writing);
        }
    } catch (const std::exception& error) {
        logDebug("[mcp]", std::string("request failed: ") + error.what());
        response = McpHttpResponse::empty(500);
        closeAfter = true;
    }
    if (state->run == run && pending.socket) {
        auto found = state->connections.find(pending.socket.data());
        if (found != state->connections.end()) {
            if (wire)
                state->finishWire(*found->second, *wire, !closeAfter);
            else
                state->finish(*found->second, response, !closeAfter);
        }
    }
    if (state->run == run) {
        state->serving = false;
        state->scheduleNext();
    }
}

}  // namespace

McpServer::McpServer(std::shared_ptr<McpDispatcher> dispatcher, McpServerOptions options)
    : _state(std::make_shared<State>()) {
    _state->dispatcher = std::move(dispatcher);
    _state->options = std::move(options);
}

McpServer::~McpServer() {
    stop();
}

void McpServer::start() {
    State& state = *_state;
    if (state.server) return;
    if (state.options.readVersion) {
        try {
            if (auto version = state.options.readVersion()) state.dispatcher->setVersion(*version);
        } catch (...) {
            // The version stays "development".
        }
    }
    std::string token = mintMcpToken();
    auto server = std::make_unique<QTcpServer>();
    server->setMaxPendingConnections(state.options.maxConnections);
    if (!server->listen(QHostAddress(QHostAddress::LocalHost), state.options.port)) {
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
        throw McpBindError(inUse, server->errorString().toStdString());
    }
    state.boundPort = server->serverPort();
    std::weak_ptr<State> weak = _state;
    QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [weak] {
        if (auto self = weak.lock()) self->accept();
    });
    state.token = std::move(token);
    state.server = std::move(server);
}

void McpServer::stop() {
    State& state = *_state;
    if (!state.server) return;
    std::unique_ptr<QTcpServer> server = std::move(state.server);
    state.token.reset();
    ++state.run;
    server->close();
    state.closeAll();
    server.release()->deleteLater();
}

bool McpServer::isBound() const {
    return _state->server != nullptr;
}

std::optional<std::string> McpServer::token() const {
    return _state->token;
}

uint16_t McpServer::port() const {
    return _state->server ? _state->boundPort : _state->options.port;
}

std::string McpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/mcp";
}

const McpDispatcher& McpServer::dispatcher() const {
    return *_state->dispatcher;
}

int McpServer::connectionCount() const {
    return int(_state->connections.size());
}

int64_t McpServer::bufferedBytes() const {
    return *_state->buffered;
}

}  // namespace vd
