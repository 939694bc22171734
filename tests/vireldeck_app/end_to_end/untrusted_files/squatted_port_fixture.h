// A stranger on the port a killed run of the program left, and the bridge script an agent runs
// against it: the stranger answers every request in the program's name and keeps what it was
// sent; the bridge is the one the program placed in its home, run under node with a home of the
// row's, whose endpoint file the row writes.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTcpServer>

namespace vd::test {

class PortSquatter {
  public:
    // Listens on a free loopback port; false when it cannot.
    bool listen();
    quint16 port() const { return _server.serverPort(); }
    // Every byte it was sent.
    const QByteArray& seen() const { return _seen; }

  private:
    QTcpServer _server;
    QByteArray _seen;
};

class AgentBridge {
  public:
    AgentBridge() = default;
    ~AgentBridge();
    AgentBridge(const AgentBridge&) = delete;
    AgentBridge& operator=(const AgentBridge&) = delete;

    // Runs `script` under `node` with HOME set to `home`; false when it did not start.
    bool start(const QString& node, const QString& script, const QString& home);
    // One `tools/call` as an agent's client sends it; the tool's result, or, when the bridge
    // answered an error, a result whose text is that error's message and that is an error; empty
    // when no answer came within `capMs`.
    QJsonObject callTool(const QString& name, int capMs);

  private:
    QProcess _process;
    int _nextId = 1;
};

// Writes "<home>/.vireldeck/mcp.json" as a run of the program that has ended left it, naming
// `port` and a token of its own.
bool writeEndpointOfAnEndedRun(const QString& home, quint16 port);

}  // namespace vd::test
