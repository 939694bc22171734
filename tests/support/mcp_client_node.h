// The npm MCP client the tests drive the program with: node, and the client's SDK that
// scripts/install_deps.sh installs in the client's folder.
#pragma once

#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace vd::test {

inline constexpr const char* kMcpClientMissing = "node or the MCP client SDK is not installed (scripts/install_deps.sh)";

// node's path when it and the SDK in `clientDir` are installed, else empty: the test skips.
inline QString mcpClientNode(const QString& clientDir) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    return QFile::exists(clientDir + QStringLiteral("/node_modules/@modelcontextprotocol/sdk/package.json")) ? node
                                                                                                             : QString();
}

}  // namespace vd::test
