#include "support/vireldeck_program.h"

#include "support/template_preview_seed.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <cstdlib>

#include <unistd.h>

namespace vd::test {
namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

VireldeckProgram::VireldeckProgram(QString binary) : _binary(std::move(binary)) {}

VireldeckProgram::~VireldeckProgram() {
    if (_process.state() == QProcess::NotRunning) return;
    _process.terminate();
    if (!_process.waitForFinished(10000)) {
        _process.kill();
        _process.waitForFinished(5000);
    }
}

std::optional<QString> VireldeckProgram::cannotStart() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("needs an X display (run under xvfb-run)");
    return std::nullopt;
}

void VireldeckProgram::start() {
    // The AI connection starts with the program; the window keeps a small frame.
    QDir(_config.path()).mkpath(QStringLiteral("Vireldeck"));
    QFile ini(_config.filePath(QStringLiteral("Vireldeck/Vireldeck.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[General]\ntessaryn_mcp_autostart=true\ntessaryn_window_maximized=false\n"
                  "tessaryn_window_width=" +
                  QByteArray::number(_windowSize.width()) + "\ntessaryn_window_height=" +
                  QByteArray::number(_windowSize.height()) + "\n");
    ini.close();
    if (_seedTemplatePreviews) seedTemplatePreviews(cacheHome());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), _home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), _config.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), _runtime.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), _home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome());
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Any free port: other programs on this machine may hold the usual one.
    environment.insert(QStringLiteral("VIRELDECK_MCP_PORT"), QStringLiteral("0"));
    for (auto set = _environment.cbegin(); set != _environment.cend(); ++set)
        environment.insert(set.key(), set.value());
    _process.setProcessEnvironment(environment);
    // A file rather than a pipe: a line is there the moment the program wrote it.
    _process.setStandardErrorFile(_home.filePath(QStringLiteral("program.log")));
    _process.setStandardOutputFile(QProcess::nullDevice());
    _process.start(_binary, {});
}

bool VireldeckProgram::quit(int capMs) {
    _process.terminate();
    if (!_process.waitForFinished(capMs)) return false;
    return !QFile::exists(endpointPath());
}

QString VireldeckProgram::endpointPath() const {
    return _home.filePath(QStringLiteral(".vireldeck/mcp.json"));
}

QJsonObject VireldeckProgram::readEndpoint() const {
    return QJsonDocument::fromJson(readFile(endpointPath())).object();
}

bool VireldeckProgram::waitForEndpoint(int capMs) {
    QJsonObject endpoint;
    const bool seen = QTest::qWaitFor(
        [&] {
            endpoint = readEndpoint();
            return endpoint.contains(QStringLiteral("token")) || _process.state() == QProcess::NotRunning;
        },
        capMs);
    _endpointSeenAt = QDateTime::currentMSecsSinceEpoch();
    _url = endpoint.value(QStringLiteral("url")).toString();
    _token = endpoint.value(QStringLiteral("token")).toString().toUtf8();
    return seen && !_token.isEmpty();
}

QJsonObject VireldeckProgram::callTool(const QString& name, const QJsonObject& arguments, int capMs,
                                       double* seconds) {
    const QJsonObject call{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                           {QStringLiteral("id"), _nextId++},
                           {QStringLiteral("method"), QStringLiteral("tools/call")},
                           {QStringLiteral("params"),
                            QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}}};
    const QByteArray body = QJsonDocument(call).toJson(QJsonDocument::Compact);
    const QUrl url(_url);
    QByteArray request = "POST " + url.path().toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                         QByteArray::number(url.port()) + "\r\nAuthorization: Bearer " + _token +
                         "\r\nContent-Type: application/json\r\nAccept: application/json, text/event-stream\r\n"
                         "Connection: close\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(url.port()));
    if (!socket.waitForConnected(capMs)) return {};
    socket.write(request);
    QByteArray answer;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    while (clock.elapsed() < capMs && (length < 0 || answer.size() < headEnd + 4 + length)) {
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, capMs - clock.elapsed()))) &&
            socket.state() != QAbstractSocket::ConnectedState)
            break;
        answer += socket.readAll();
        headEnd = answer.indexOf("\r\n\r\n");
        const qsizetype field = answer.toLower().indexOf("content-length:");
        if (headEnd >= 0 && field >= 0 && field < headEnd)
            length = answer.mid(field + 15, answer.indexOf("\r\n", field) - field - 15).trimmed().toLongLong();
    }
    if (seconds) *seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    if (headEnd < 0) return {};
    return QJsonDocument::fromJson(answer.mid(headEnd + 4)).object().value(QStringLiteral("result")).toObject();
}

long VireldeckProgram::statusKb(const QByteArray& field) const {
    const QByteArray status = readFile(QStringLiteral("/proc/%1/status").arg(_process.processId()));
    const qsizetype at = status.indexOf(field);
    if (_process.state() == QProcess::NotRunning || at < 0) return -1;
    const qsizetype from = at + field.size();
    return status.mid(from, status.indexOf('\n', at) - from).trimmed().split(' ').value(0).toLong();
}

long VireldeckProgram::residentKb() const {
    return statusKb("VmRSS:");
}

long VireldeckProgram::cpuMs() const {
    // utime and stime are the 14th and 15th fields; the command name before them may hold spaces.
    const QByteArray stat = readFile(QStringLiteral("/proc/%1/stat").arg(_process.processId()));
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    return (fields[11].toLong() + fields[12].toLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

bool VireldeckProgram::waitUntilSettled(int capMs) const {
    long reference = residentKb();
    long cpuAtStart = cpuMs();
    QElapsedTimer steady;
    steady.start();
    const auto restart = [&] {
        steady.restart();
        cpuAtStart = cpuMs();
    };
    return QTest::qWaitFor(
        [&] {
            const long now = residentKb();
            if (std::abs(now - reference) >= 8 * 1024) {
                reference = now;
                restart();
            }
            if (steady.elapsed() < 2000) return false;
            // Idle, not merely kept waiting: on a busy machine a program with work left still
            // gets far more than a twentieth of a core.
            if ((cpuMs() - cpuAtStart) * 20 <= steady.elapsed()) return true;
            restart();
            return false;
        },
        capMs);
}

long VireldeckProgram::settledResidentKb(int capMs) const {
    static_cast<void>(waitUntilSettled(capMs));
    return residentKb();
}

long VireldeckProgram::peakResidentKb() const {
    return statusKb("VmHWM:");
}

void VireldeckProgram::restartPeakResident() {
    // "5" restarts the high-water mark at the resident memory of now.
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(_process.processId()));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

QByteArray VireldeckProgram::log() const {
    return readFile(_home.filePath(QStringLiteral("program.log")));
}

std::string VireldeckProgram::endpointState() const {
    const QJsonObject endpoint = readEndpoint();
    const std::string file = endpoint.isEmpty() ? "no readable endpoint file"
                                                : "the endpoint file names " +
                                                      endpoint.value(QStringLiteral("url")).toString().toStdString() +
                                                      " (pid " +
                                                      std::to_string(endpoint.value(QStringLiteral("pid")).toInteger()) +
                                                      ")";
    const std::string alive = _process.state() == QProcess::NotRunning
                                  ? "the program has gone (exit code " + std::to_string(_process.exitCode()) + ")"
                                  : "the program runs (pid " + std::to_string(_process.processId()) + ")";
    return file + "; " + alive + "; seen at first at " + _url.toStdString();
}

bool VireldeckProgram::waitForLog(const QByteArray& line, int capMs) const {
    return QTest::qWaitFor([&] { return log().contains(line); }, capMs);
}

}  // namespace vd::test
