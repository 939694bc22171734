#include "runner/single_instance.h"

#include "framework/logging/log.h"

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
    QLocalServer::removeServer(_serverPath);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!_server.listen(_serverPath)) {
        logWarning("[Tessaryn]", "cannot listen for further starts: " + _server.errorString());
        return false;
    }
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return true;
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
