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
    // What it answers each request head with.
    enum class Answer {
        // A tool result in the program's name, at once.
        inTheProgramsName,
        // A status line, then one byte of a header every interval.
        headerByteByByte,
        // A refusal announcing a megabyte of body, then one byte of it every interval.
        bodyByteByByte,
        // A refusal with a chunked body, then one more chunk every interval, never the last.
        endlessChunks,
        // "100 Continue", again every interval.
        continueForEver,
    };

    // Listens on a free loopback port; false when it cannot.
    bool listen(Answer answer = Answer::inTheProgramsName, int intervalMs = 5000);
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
    // The same in two halves, so several bridges can wait at once: the call goes out, then its
    // answer is awaited.
    void sendCall(const QString& name);
    QJsonObject awaitAnswer(int capMs);

  private:
    QProcess _process;
    int _nextId = 1;
};

// Writes "<home>/.vireldeck/mcp.json" as a run of the program that has ended left it, naming
// `port` and a token of its own.
bool writeEndpointOfAnEndedRun(const QString& home, quint16 port);

}  // namespace vd::test
