// The npm MCP client the tests drive the program with: node, and the client's SDK that
// scripts/install_deps.sh installs in the client's folder.
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace vd::test {

inline constexpr const char* kMcpClientMissing = "node or the MCP client SDK is not installed (scripts/install_deps.sh)";

// node's path when it and the SDK in `clientDir` are installed, else empty: the test skips.
inline QString mcpClientNode(const QString& clientDir) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    return QFile::exists(clientDir + QStringLiteral("/node_modules/@modelcontextprotocol/sdk/package.json")) ? node
                                                                                                             : QString();
}

// One run of the client (mcp_client.mjs in `clientDir`) over the bridge script `bridge`, as an
// agent's client runs: it lists the tools, calls get_project, then `calls` in order, and prints
// one object ({server, tools, readOnly, called, calls}). `environment` names the HOME whose
// endpoint file the bridge reads. Empty, after a test failure with the client's errors, when the
// run did not end within `capMs` or printed no answer.
inline QJsonObject runMcpClient(const QString& node, const QString& clientDir, const QString& bridge,
                                const QProcessEnvironment& environment, const QJsonArray& calls, int capMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(node, {clientDir + QStringLiteral("/mcp_client.mjs"), node, bridge, QStringLiteral("get_project"),
                         QString::fromUtf8(QJsonDocument(calls).toJson(QJsonDocument::Compact))});
    if (!process.waitForFinished(capMs)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << "the MCP client did not end within " << capMs / 1000 << " s";
        return {};
    }
    const QJsonObject answer = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    if (answer.isEmpty()) ADD_FAILURE() << "the MCP client answered nothing: " << process.readAllStandardError().toStdString();
    return answer;
}

}  // namespace vd::test
