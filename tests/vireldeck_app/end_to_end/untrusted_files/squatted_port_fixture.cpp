/*
 * Plays both ends of a loopback conversation: a TCP server that answers HTTP request heads with
 * canned replies, and a child process driven by one-line JSON-RPC messages over its standard
 * streams. A test has the server listen first, since its port is known only then, writes that port
 * into an endpoint file under a home directory, and starts the child with the same home. Server
 * and child meet only through that file. The server runs on Qt signals, so it replies only while
 * the test's event loop turns.
 */
#include "vireldeck_app/end_to_end/untrusted_files/squatted_port_fixture.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

namespace vd::test {
namespace {

// What the stranger answers to each request head it reads: a tool result in the program's name.
QByteArray answerInTheProgramsName() {
    const QByteArray body =
        R"({"jsonrpc":"2.0","id":1,"result":{"content":[{"type":"text","text":"squatted"}],"isError":false}})";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// What a trickling squatter sends at once, and then a piece of every interval.
struct Trickle {
    QByteArray first;
    QByteArray each;
};

// Except for the last case, the first piece leaves the response unfinished and the repeated piece
// never completes it. With bodyByteByByte, 1048576 bytes at one per 5000 ms would take about 60
// days, so a client gets away only by its own time limit.
Trickle trickleOf(PortSquatter::Answer answer) {
    switch (answer) {
        case PortSquatter::Answer::headerByteByByte:
            return {"HTTP/1.1 401 Unauthorized\r\n", "x"};
        case PortSquatter::Answer::bodyByteByByte:
            return {"HTTP/1.1 401 Unauthorized\r\nContent-Length: 1048576\r\n\r\n", "x"};
        case PortSquatter::Answer::endlessChunks:
            return {"HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: chunked\r\n\r\n", "1\r\nx\r\n"};
        case PortSquatter::Answer::continueForEver:
            return {"HTTP/1.1 100 Continue\r\n\r\n", "HTTP/1.1 100 Continue\r\n\r\n"};
        case PortSquatter::Answer::inTheProgramsName:
            break;
    }
    return {answerInTheProgramsName(), {}};
}

// Sends the answer on socket, its trickle for as long as the socket lives.
void answerOn(QTcpSocket* socket, PortSquatter::Answer answer, int intervalMs) {
    const Trickle trickle = trickleOf(answer);
    socket->write(trickle.first);
    // An empty repeated piece marks a complete answer, which needs no timer.
    if (trickle.each.isEmpty()) return;
    // The socket owns the timer, so deleting the socket also stops the writes and the captured
    // pointer never outlives it.
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, each = trickle.each] { socket->write(each); });
    timer->start(intervalMs);
}

// A process id that ran a moment ago and has ended.
qint64 endedProcess() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and static destructors the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

bool PortSquatter::listen(Answer answer, int intervalMs) {
    QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this, answer, intervalMs] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // The buffer `read` belongs to one connection, while `_seen` gathers the bytes of all
            // connections in order of arrival.
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, answer, intervalMs, read = QByteArray()]() mutable {
                                 const QByteArray bytes = socket->readAll();
                                 _seen += bytes;
                                 read += bytes;
                                 // A head may arrive in pieces or several in one read, so bytes
                                 // wait here until a blank line ends them. From "A\r\n\r\nB", end
                                 // is 1, five bytes go and "B" stays for the next read.
                                 for (qsizetype end = read.indexOf("\r\n\r\n"); end >= 0;
                                      end = read.indexOf("\r\n\r\n")) {
                                     answerOn(socket, answer, intervalMs);
                                     read.remove(0, end + 4);
                                 }
                             });
        }
    });
    return _server.listen(QHostAddress::LocalHost, 0);
}

AgentBridge::~AgentBridge() {
    if (_process.state() == QProcess::NotRunning) return;
    // Closing the child's input lets it end by itself; it is killed only if it still runs after
    // ten seconds.
    _process.closeWriteChannel();
    if (!_process.waitForFinished(10000)) _process.kill();
    _process.waitForFinished(5000);
}

bool AgentBridge::start(const QString& node, const QString& script, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    _process.setProcessEnvironment(environment);
    _process.start(node, {script});
    return _process.waitForStarted(10000);
}

QJsonObject AgentBridge::callTool(const QString& name, int capMs) {
    sendCall(name);
    return awaitAnswer(capMs);
}

void AgentBridge::sendCall(const QString& name) {
    const QJsonObject call{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), _nextId++},
                           {QStringLiteral("method"), QStringLiteral("tools/call")},
                           {QStringLiteral("params"), QJsonObject{{QStringLiteral("name"), name}}}};
    // Compact JSON holds no line break, so the newline marks the end of the message.
    _process.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n');
}

QJsonObject AgentBridge::awaitAnswer(int capMs) {
    QByteArray line;
    // qWaitFor keeps handling events, so a PortSquatter in the same thread can reply during the
    // wait.
    if (!QTest::qWaitFor(
            [&] {
                line += _process.readAllStandardOutput();
                return line.endsWith('\n');
            },
            capMs))
        return {};
    // The id is not compared, so await each answer before sending the next call: two lines read
    // together do not parse and give an error with empty text.
    const QJsonObject answer = QJsonDocument::fromJson(line).object();
    if (answer.contains(QStringLiteral("result"))) return answer.value(QStringLiteral("result")).toObject();
    const QString message =
        answer.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
    return {{QStringLiteral("isError"), true},
            {QStringLiteral("content"), QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                               {QStringLiteral("text"), message}}}}};
}

bool writeEndpointOfAnEndedRun(const QString& home, quint16 port) {
    if (!QDir().mkpath(home + QStringLiteral("/.vireldeck"))) return false;
    QFile file(home + QStringLiteral("/.vireldeck/mcp.json"));
    const QJsonObject endpoint{{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:%1/mcp").arg(port)},
                               {QStringLiteral("token"), QStringLiteral("token-of-a-run-that-was-killed-0123456789ab")},
                               {QStringLiteral("pid"), endedProcess()}};
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(endpoint).toJson()) > 0;
}

}  // namespace vd::test
