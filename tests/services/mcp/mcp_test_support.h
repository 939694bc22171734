// Runs the event loop while a test talks to a live endpoint on its own thread's loop.
#pragma once

#include "services/mcp/wire/mcp_token_proof.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <string>

namespace vd::test {

// Sleeps between events: a loop that only polled for them held a core for as long as the peer
// took. The tick wakes it for a condition that another thread changes without an event.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Sends raw bytes and reads until the server closes the connection (or the time-out).
inline std::string rawExchange(quint16 port, const std::string& bytes, int timeoutMs = 5000) {
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", port);
    if (!spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs)) return {};
    socket.write(bytes.data(), qint64(bytes.size()));
    QByteArray answer;
    spinUntil(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    answer += socket.readAll();
    return answer.toStdString();
}

struct HttpAnswer {
    int status = 0;
    std::string head;
    std::string body;
};

inline HttpAnswer parseAnswer(const std::string& raw) {
    HttpAnswer out;
    const size_t end = raw.find("\r\n\r\n");
    if (raw.size() < 12 || end == std::string::npos) return out;
    out.status = std::stoi(raw.substr(9, 3));
    out.head = raw.substr(0, end);
    out.body = raw.substr(end + 4);
    return out;
}

inline std::string post(const std::string& path, const std::string& body, const std::string& extraHeaders) {
    std::string out = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    out.append(extraHeaders);
    out.append("Content-Type: application/json\r\nContent-Length: ").append(std::to_string(body.size()));
    out.append("\r\n\r\n").append(body);
    return out;
}

// The challenge a bridge's request head carries, or empty.
inline QByteArray challengeIn(const QByteArray& head) {
    const QByteArray field = QByteArray(mcpChallengeHeader) + ": ";
    const qsizetype at = head.indexOf(field);
    return at < 0 ? QByteArray() : head.mid(at + field.size(), head.indexOf("\r\n", at) - at - field.size());
}

// A kept-alive refusal for want of the token that carries `proof`, as the program answers a challenge.
inline QByteArray refusalWithProof(const QByteArray& proof) {
    return "HTTP/1.1 401 Unauthorized\r\n" + QByteArray(mcpProofHeader) + ": " + proof +
           "\r\nContent-Length: 0\r\n\r\n";
}

// The refusal a holder of `token` answers the challenge of `head` with.
inline QByteArray provenRefusal(const QByteArray& head, const std::string& token) {
    return refusalWithProof(
        QByteArray::fromStdString(mcpTokenProof(token, challengeIn(head).toStdString()).value_or("")));
}

// Runs a program to its end while the event loop keeps serving; answers its exit code, or -1.
inline int runProcess(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs) {
    process.start(program, arguments);
    if (!spinUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace vd::test
