/*
 * Implements a small HTTP server that lives on the caller's event loop, so it accepts, reads and
 * answers only while that loop runs. Each connection collects bytes in its own buffer until a
 * whole request is there, then records it and takes the next canned answer.
 */
#include "local_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>

#include <memory>

namespace vd::test {

// Header names match in any letter case; the first match wins, and an absent header gives an empty
// value.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

LocalHttpServer::LocalHttpServer() {
    // Port 0 lets the system pick a free one, which baseUrl then reports.
    _server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&_server, &QTcpServer::newConnection, [this] {
        while (auto* socket = _server.nextPendingConnection()) serve(socket);
    });
}

QString LocalHttpServer::baseUrl() const {
    return QString("http://127.0.0.1:%1").arg(_server.serverPort());
}

// The count covers all requests since the server was created, not just new ones.
bool LocalHttpServer::waitForRequests(size_t count, int limitMs) {
    QDeadlineTimer deadline(limitMs);
    while (_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return _requests.size() >= count;
}

void LocalHttpServer::serve(QTcpSocket* socket) {
    // Shared with the read handler, so the partial request survives between reads and is freed
    // with the connection.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // One read may bring several requests or only part of one, so it loops until the buffer
        // holds no complete request.
        for (;;) {
            const auto end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            RecordedRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            // Stays 0 without a Content-Length header, which means no body.
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const auto colon = lines[i].indexOf(':');
                if (colon < 0) continue;
                const QByteArray key = lines[i].left(colon).trimmed();
                const QByteArray value = lines[i].mid(colon + 1).trimmed();
                request.headers.append({key, value});
                if (key.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
            }
            // The 4 is the blank-line separator: headers ending at 100 with a length of 50 need
            // 154 bytes. Until then the buffer is left untouched for the next read.
            if (buffer->size() < end + 4 + length) return;
            request.body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);
            _requests.push_back(request);
            CannedResponse response = _fallback;
            if (!_responses.empty()) {
                response = _responses.front();
                _responses.pop_front();
            }
            // The request is already recorded and its canned answer used up; only the reply is
            // left out.
            if (response.silent) continue;
            QByteArray text =
                "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\nContent-Type: " + response.contentType +
                "\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
            socket->write(text);
        }
    });
}

}  // namespace vd::test
