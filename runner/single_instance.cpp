#include "runner/single_instance.h"

#include "framework/logging/log.h"

#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QVariant>

namespace vd {

namespace {

// A command line is far below this; a larger announced size is refused before buffering.
constexpr quint32 kMaxRequestBytes = 4 * 1024 * 1024;
constexpr int kHeaderBytes = 4;
constexpr int kForwardTimeoutMs = 2000;
const char* const kBufferProperty = "vdRequestBuffer";

QByteArray frame(const std::vector<uint8_t>& payload) {
    QByteArray bytes;
    const auto size = static_cast<quint32>(payload.size());
    for (int i = 0; i < kHeaderBytes; ++i) bytes.append(static_cast<char>((size >> (8 * i)) & 0xff));
    bytes.append(reinterpret_cast<const char*>(payload.data()), static_cast<qsizetype>(payload.size()));
    return bytes;
}

quint32 announcedSize(const QByteArray& buffer) {
    quint32 size = 0;
    for (int i = 0; i < kHeaderBytes; ++i) size |= static_cast<quint32>(static_cast<uint8_t>(buffer[i])) << (8 * i);
    return size;
}

}  // namespace

SingleInstance::SingleInstance(QString serverPath, QObject* parent)
    : QObject(parent), _serverPath(std::move(serverPath)) {}

QString SingleInstance::defaultServerPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/vireldeck-instance");
}

bool SingleInstance::forwardToRunningInstance(const OpenRequest& request) const {
    if (_serverPath.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(_serverPath);
    if (!socket.waitForConnected(kForwardTimeoutMs)) return false;
    const QByteArray bytes = frame(encodeOpenRequest(request));
    if (socket.write(bytes) != bytes.size()) return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kForwardTimeoutMs)) return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(RequestHandler onRequest) {
    if (_serverPath.isEmpty()) return false;
    _onRequest = std::move(onRequest);
    if (!listenAtPath() && !replaceStaleSocket()) {
        logWarning("[Tessaryn]", "cannot listen for further starts: " + _server.errorString());
        return false;
    }
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
}

bool SingleInstance::listenAtPath() {
    // Without access options Qt binds the path itself, so a name already taken fails instead
    // of being renamed over; the socket is then made the user's only, like the folder it is in.
    if (!_server.listen(_serverPath)) return false;
    if (QFile::setPermissions(_serverPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return true;
    logWarning("[Tessaryn]", "cannot restrict the instance socket to this user");
    _server.close();
    return false;
}

bool SingleInstance::replaceStaleSocket() {
    if (_server.serverError() != QAbstractSocket::AddressInUseError) return false;
    // A socket someone answers on belongs to an instance that started at the same moment;
    // only one nobody answers on is left from a crashed run.
    QLocalSocket probe;
    probe.connectToServer(_serverPath);
    if (probe.waitForConnected(kForwardTimeoutMs)) {
        probe.abort();
        return false;
    }
    QLocalServer::removeServer(_serverPath);
    return listenAtPath();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket) {
    QByteArray buffer = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (buffer.size() >= kHeaderBytes && announcedSize(buffer) > kMaxRequestBytes) {
        socket->abort();
        return;
    }
    if (buffer.size() < kHeaderBytes || buffer.size() - kHeaderBytes < static_cast<qsizetype>(announcedSize(buffer))) {
        socket->setProperty(kBufferProperty, buffer);
        return;
    }
    socket->setProperty(kBufferProperty, QVariant());
    const auto* payload = reinterpret_cast<const uint8_t*>(buffer.constData()) + kHeaderBytes;
    const std::optional<OpenRequest> request = decodeOpenRequest({payload, announcedSize(buffer)});
    socket->disconnectFromServer();
    if (!request) {
        logWarning("[Tessaryn]", "ignored an unreadable request from a further start");
        return;
    }
    if (_onRequest) _onRequest(*request);
}

}  // namespace vd
