// The user's one place for the MCP side: whether the server runs, whether it starts with the
// application, the connection details, and the AI clients to connect.
#pragma once

#include "services/mcp/connectors/mcp_connector_host.h"
#include "services/mcp/node/mcp_connector_environment.h"

#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace vd {

class OverlayRoute;
class ProviderContainer;

// Refreshes the connector state, then shows the dialog over context's window.
OverlayRoute* showMcpConnectionDialog(QWidget* context, ProviderContainer& container);

// What the snippets are built from when the environment has no launch of its own.
McpLaunch mcpDisplayLaunch(const McpConnectorEnvironment& environment);

class McpConnectionBody : public QWidget {
    Q_OBJECT
  public:
    McpConnectionBody(ProviderContainer& container, std::function<void()> close, QWidget* parent = nullptr);

    std::optional<McpConnectorHost> expandedHost() const { return _expanded; }
    bool isStarting() const { return _starting; }
    // Opens the host's row, or closes it when it is the open one.
    void toggleHost(McpConnectorHost host);

  private:
    void rebuild();
    void start();

    ProviderContainer& _container;
    std::function<void()> _close;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _content = nullptr;
    QVBoxLayout* _buttons = nullptr;
    std::optional<McpConnectorHost> _expanded;
    bool _starting = false;
};

}  // namespace vd
