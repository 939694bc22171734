// Python's own file server on 127.0.0.1 over a folder, for download tests; counts the GET lines
// it logs. Suites that use it link Qt6::Network.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vd::test {

class PythonFileServer {
  public:
    // The server picks its own free port and names it on its first line, so no other program
    // can take the port between a probe and the start; a loaded machine gets a minute to start it.
    explicit PythonFileServer(const std::filesystem::path& folder) {
        _process.setWorkingDirectory(QString::fromStdString(folder.string()));
        _process.start("python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0"});
        const QRegularExpression announced(" port (\\d+) ");
        QDeadlineTimer deadline(60'000);
        QByteArray out;
        while (!deadline.hasExpired() && _process.state() != QProcess::NotRunning) {
            _process.waitForReadyRead(500);
            out += _process.readAllStandardOutput();
            if (const auto match = announced.match(QString::fromUtf8(out)); match.hasMatch()) {
                _port = static_cast<quint16>(match.captured(1).toUInt());
                return;
            }
        }
        ADD_FAILURE() << "python3 -m http.server did not start: " << out.toStdString()
                      << _process.readAllStandardError().toStdString();
    }
    ~PythonFileServer() {
        _process.kill();
        _process.waitForFinished();
    }
    PythonFileServer(const PythonFileServer&) = delete;
    PythonFileServer& operator=(const PythonFileServer&) = delete;

    QUrl url(const std::string& name) const {
        return QUrl(QString("http://127.0.0.1:%1/%2").arg(_port).arg(QString::fromStdString(name)));
    }
    // GET lines logged for name, after giving the server a moment to log the last one.
    int gets(const std::string& name) {
        _process.waitForReadyRead(200);
        _log += _process.readAllStandardError();
        return static_cast<int>(_log.count(QByteArray("\"GET /") + QByteArray::fromStdString(name) + " HTTP"));
    }

  private:
    QProcess _process;
    quint16 _port = 0;
    QByteArray _log;
};

}  // namespace vd::test
