#include "runner/single_instance.h"

#include "framework/logging/log.h"
#include "runner/instance_lock.h"
#include "runner/private_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

namespace vd {

namespace {

constexpr auto kTag = "[Tessaryn]";
constexpr int kHeaderBytes = 4;
// What Qt may hold unread per connection before the request's own buffer takes it.
constexpr qint64 kSocketReadBufferBytes = 64 * 1024;
constexpr char kTaken = 1;
constexpr char kRefused = 0;
constexpr std::chrono::milliseconds kLockTimeout{3000};
constexpr std::chrono::milliseconds kWatchInterval{1000};

using Clock = std::chrono::steady_clock;

QByteArray frame(const std::vector<uint8_t>& payload) {
    QByteArray bytes;
    const auto size = static_cast<quint32>(payload.size());
    for (int i = 0; i < kHeaderBytes; ++i) bytes.append(static_cast<char>((size >> (8 * i)) & 0xff));
    bytes.append(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size()));
    return bytes;
}

qint64 announcedSize(const QByteArray& buffer) {
    quint32 size = 0;
    for (int i = 0; i < kHeaderBytes; ++i) size |= static_cast<quint32>(static_cast<uint8_t>(buffer[i])) << (8 * i);
    return size;
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

enum class Probe { Answered, Dead, Absent, Unknown };

// Connects without Qt's retries to learn what is at path: a listener (also one whose backlog
// is full), a socket left by a crashed run, or nothing.
Probe probe(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (static_cast<size_t>(native.size()) >= sizeof(address.sun_path)) return Probe::Unknown;
    std::memcpy(address.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Probe::Unknown;
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const int error = errno;
    ::close(fd);
    if (result == 0 || error == EAGAIN || error == EINPROGRESS) return Probe::Answered;
    if (error == ECONNREFUSED) return Probe::Dead;
    if (error == ENOENT) return Probe::Absent;
    return Probe::Unknown;
}

// The user whose process listens behind a connected socket; none when the system does not say.
std::optional<uid_t> peerOf(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return std::nullopt;
    return peer.uid;
}

// Sends bytes and reads the one-byte answer on a connected descriptor. Stops sending once the
// answer has come or the peer no longer reads; none when nothing came before the deadline.
std::optional<char> sendAndReadAnswer(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    qsizetype sent = 0;
    for (;;) {
        pollfd watch{fd, static_cast<short>(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
        if (::poll(&watch, 1, remainingMs(deadline)) <= 0) return std::nullopt;
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) break;
        const ssize_t written = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && errno != EAGAIN && errno != EINTR) break;
        if (written > 0) sent += written;
    }
    char answer = 0;
    for (;;) {
        const ssize_t got = ::recv(fd, &answer, 1, MSG_DONTWAIT);
        if (got == 1) return answer;
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) return std::nullopt;
        pollfd watch{fd, POLLIN, 0};
        if (::poll(&watch, 1, remainingMs(deadline)) <= 0) return std::nullopt;
    }
}

// Hands each accepted descriptor to the instance instead of queueing it, so the instance
// decides whether to keep it.
class InstanceServer : public QLocalServer {
  public:
    InstanceServer(std::function<void(quintptr)> onIncoming, QObject* parent)
        : QLocalServer(parent), _onIncoming(std::move(onIncoming)) {}

  protected:
    void incomingConnection(quintptr descriptor) override { _onIncoming(descriptor); }

  private:
    std::function<void(quintptr)> _onIncoming;
};

}  // namespace

struct SingleInstance::Connection {
    QByteArray buffer;
    // Counted against maxBufferedBytes once the header has announced the size.
    qint64 reserved = 0;
};

SingleInstance::SingleInstance(QString serverPath, QObject* parent)
    : SingleInstance(std::move(serverPath), Limits{}, parent) {}

SingleInstance::SingleInstance(QString serverPath, Limits limits, QObject* parent)
    : QObject(parent),
      _serverPath(std::move(serverPath)),
      _limits(limits),
      _server(new InstanceServer([this](quintptr descriptor) { takeConnection(descriptor); }, this)) {
    _watch.setInterval(kWatchInterval);
    connect(&_watch, &QTimer::timeout, this, &SingleInstance::checkListening);
}

SingleInstance::~SingleInstance() {
    // The open connections go first, while the state their signals reach still exists.
    for (const auto& [socket, connection] : std::exchange(_connections, {})) {
        socket->disconnect(this);
        delete socket;
    }
}

QString SingleInstance::defaultServerPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/vireldeck-instance");
}

bool SingleInstance::isListening() const {
    return _server->isListening();
}

SingleInstance::StartResult SingleInstance::start(const OpenRequest& request, RequestHandler onRequest,
                                                  std::chrono::milliseconds timeout) {
    if (_serverPath.isEmpty()) return StartResult::Alone;
    const auto deadline = Clock::now() + timeout;
    auto pause = std::chrono::milliseconds(20);
    for (;;) {
        const auto attempt = std::min<std::chrono::milliseconds>(std::chrono::seconds(10),
                                                                 std::chrono::milliseconds(remainingMs(deadline)));
        switch (forwardToRunningInstance(request, attempt)) {
            case ForwardResult::Taken:
                return StartResult::Forwarded;
            case ForwardResult::Refused:
                return StartResult::Refused;
            case ForwardResult::Unanswered:
                break;
            case ForwardResult::Stranger:
                if (!removeStrangersFile()) return StartResult::Alone;
                break;
        }
        switch (claim()) {
            case Claim::Listening:
                _onRequest = std::move(onRequest);
                return StartResult::Running;
            case Claim::Failed:
                return StartResult::Alone;
            case Claim::HeldByAnother:
                break;
        }
        // Another start holds the socket: it is starting up, or busy. Ask it again.
        if (Clock::now() >= deadline) return StartResult::Unanswered;
        std::this_thread::sleep_for(
            std::min<std::chrono::milliseconds>(pause, std::chrono::milliseconds(remainingMs(deadline))));
        pause = std::min<std::chrono::milliseconds>(pause * 2, std::chrono::milliseconds(500));
    }
}

SingleInstance::ForwardResult SingleInstance::forwardToRunningInstance(const OpenRequest& request,
                                                                       std::chrono::milliseconds timeout) const {
    if (_serverPath.isEmpty()) return ForwardResult::Unanswered;
    // The request holds the start's folder and arguments: another user's file is not even connected to.
    if (const std::optional<uid_t> owner = ownerOf(_serverPath); owner && *owner != ::geteuid()) {
        logWarning(kTag, "the instance socket " + _serverPath.toStdString() + " belongs to another user (uid " +
                             std::to_string(*owner) + "): nothing was sent to it");
        return ForwardResult::Stranger;
    }
    const auto deadline = Clock::now() + timeout;
    QLocalSocket socket;
    socket.connectToServer(_serverPath);
    if (!socket.waitForConnected(remainingMs(deadline))) return ForwardResult::Unanswered;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (const std::optional<uid_t> peer = peerOf(fd); peer != ::geteuid()) {
        logWarning(kTag, "the instance socket " + _serverPath.toStdString() + " is served by " +
                             (peer ? "another user (uid " + std::to_string(*peer) + ")" : "a process of unknown user") +
                             ": nothing was sent to it");
        return ForwardResult::Stranger;
    }
    // Written and read on the descriptor itself: the instance may refuse a request by its head
    // and close before the rest is written, and its answer must still be read then, which Qt's
    // socket would drop with the failed write.
    const std::optional<char> answer = sendAndReadAnswer(fd, frame(encodeOpenRequest(request)), deadline);
    if (!answer) return ForwardResult::Unanswered;
    return *answer == kTaken ? ForwardResult::Taken : ForwardResult::Refused;
}

bool SingleInstance::removeStrangersFile() const {
    // Where others may write, a file removed could be made again at once, and one of theirs in a
    // sticky folder cannot be removed at all.
    const std::string path = _serverPath.toStdString();
    if (!isPrivateFolder(QFileInfo(_serverPath).absolutePath())) {
        logWarning(kTag, "others may write into the folder of " + path +
                             ": running on its own, without taking further starts");
        return false;
    }
    if (::unlink(QFile::encodeName(_serverPath).constData()) != 0 && errno != ENOENT) {
        const int error = errno;
        logWarning(kTag, "cannot remove " + path + " (" + std::strerror(error) +
                             "): running on its own, without taking further starts");
        return false;
    }
    logWarning(kTag, "removed " + path + ", which another user held, from this user's own folder");
    return true;
}

bool SingleInstance::listen(RequestHandler onRequest) {
    if (_serverPath.isEmpty() || claim() != Claim::Listening) return false;
    _onRequest = std::move(onRequest);
    return true;
}

SingleInstance::Claim SingleInstance::claim() {
    // Deciding and binding happen under the lock, so of two starts that both found no
    // instance only one binds; the other then finds it answering.
    const InstanceLock lock(_serverPath + QStringLiteral(".lock"), kLockTimeout);
    if (lock.state() == InstanceLock::State::Busy) return Claim::HeldByAnother;
    switch (probe(_serverPath)) {
        case Probe::Answered:
            return Claim::HeldByAnother;
        case Probe::Dead:
            QLocalServer::removeServer(_serverPath);
            break;
        case Probe::Absent:
        case Probe::Unknown:
            break;
    }
    if (listenAtPath()) {
        _watch.start();
        return Claim::Listening;
    }
    logWarning(kTag, "cannot listen for further starts: " + _server->errorString());
    return _server->serverError() == QAbstractSocket::AddressInUseError ? Claim::HeldByAnother : Claim::Failed;
}

bool SingleInstance::listenAtPath() {
    // Without access options Qt binds the path itself, so a name already taken fails instead
    // of being renamed over; the socket is then made the user's only, like the folder it is in.
    if (!_server->listen(_serverPath)) return false;
    if (QFile::setPermissions(_serverPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return true;
    logWarning(kTag, "cannot restrict the instance socket to this user");
    _server->close();
    return false;
}

void SingleInstance::checkListening() {
    if (_server->isListening()) return;
    // Qt closes the server for good when taking a connection fails (descriptors ran out);
    // the instance must go on taking further starts.
    logWarning(kTag, "stopped listening for further starts (" + _server->errorString() + "), listening again");
    switch (claim()) {
        case Claim::Listening:
            logWarning(kTag, "listening for further starts again");
            break;
        case Claim::HeldByAnother:
            logWarning(kTag, "another instance took the socket for further starts");
            _watch.stop();
            break;
        case Claim::Failed:
            break;  // tried again at the next check
    }
}

void SingleInstance::takeConnection(quintptr descriptor) {
    if (connectionCount() >= _limits.maxConnections) {
        ::close(static_cast<int>(descriptor));
        if (!_loggedFull) logWarning(kTag, "too many connections from further starts, refusing more for now");
        _loggedFull = true;
        return;
    }
    auto* socket = new QLocalSocket(this);
    socket->setReadBufferSize(kSocketReadBufferBytes);
    if (!socket->setSocketDescriptor(static_cast<qintptr>(descriptor))) {
        ::close(static_cast<int>(descriptor));
        delete socket;
        return;
    }
    _connections.emplace(socket, Connection{});
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket, std::nullopt); });
    QTimer::singleShot(_limits.requestTimeout, socket, [this, socket] {
        if (!_connections.contains(socket)) return;
        logWarning(kTag, "dropped a further start's request that did not arrive in time");
        finish(socket, std::nullopt);
    });
    readFrom(socket);
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    const auto found = _connections.find(socket);
    if (found == _connections.end()) return;
    Connection& connection = found->second;
    connection.buffer.append(socket->readAll());
    if (connection.buffer.size() < kHeaderBytes) return;
    const qint64 size = announcedSize(connection.buffer);
    if (connection.reserved == 0) {
        if (size > _limits.maxRequestBytes) {
            logWarning(kTag, "refused a request from a further start: " + std::to_string(size) + " bytes");
            finish(socket, false);
            return;
        }
        if (_reservedBytes + kHeaderBytes + size > _limits.maxBufferedBytes) {
            logWarning(kTag, "too many requests from further starts arriving at once, dropped one");
            finish(socket, std::nullopt);
            return;
        }
        connection.reserved = kHeaderBytes + size;
        _reservedBytes += connection.reserved;
    }
    if (connection.buffer.size() < connection.reserved) return;
    const auto* payload = reinterpret_cast<const uint8_t*>(connection.buffer.constData()) + kHeaderBytes;
    // Bytes past the announced size make the request unreadable too.
    const std::optional<OpenRequest> request = connection.buffer.size() == connection.reserved
                                                   ? decodeOpenRequest({payload, static_cast<size_t>(size)})
                                                   : std::nullopt;
    finish(socket, request.has_value());
    if (!request) {
        logWarning(kTag, "ignored an unreadable request from a further start");
        return;
    }
    if (_onRequest) _onRequest(*request);
}

void SingleInstance::finish(QLocalSocket* socket, std::optional<bool> taken) {
    const auto found = _connections.find(socket);
    if (found == _connections.end()) return;
    _reservedBytes -= found->second.reserved;
    _connections.erase(found);
    if (connectionCount() < _limits.maxConnections / 2) _loggedFull = false;
    socket->disconnect(this);
    // One byte always fits the socket's empty send buffer; closing keeps what was sent.
    if (taken) {
        socket->write(*taken ? &kTaken : &kRefused, 1);
        socket->flush();
    }
    socket->abort();
    socket->deleteLater();
}

}  // namespace vd
