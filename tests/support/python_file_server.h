// Python's own file server on 127.0.0.1 over a folder, for download tests; counts the GET lines
// it logs. Suites that use it link Qt6::Network.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vd::test {

class PythonFileServer {
  public:
    explicit PythonFileServer(const std::filesystem::path& folder) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        _port = probe.serverPort();
        probe.close();
        _process.setWorkingDirectory(QString::fromStdString(folder.string()));
        _process.start("python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", QString::number(_port)});
        for (int i = 0; i < 100; ++i) {
            QTcpSocket socket;
            socket.connectToHost("127.0.0.1", _port);
            if (socket.waitForConnected(100)) return;
            QThread::msleep(50);
        }
        ADD_FAILURE() << "python3 -m http.server did not start";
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
