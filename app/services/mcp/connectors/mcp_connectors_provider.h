// The state behind the client list of the connection dialog: what each file-based client's
// configuration holds, the one operation that may run, and each client's last outcome.
#pragma once

#include "framework/async/task.h"
#include "framework/providers/providers.h"
#include "services/mcp/connectors/mcp_connector.h"
#include "services/mcp/connectors/mcp_connector_host.h"
#include "services/mcp/node/mcp_connector_environment.h"

#include <map>
#include <optional>
#include <string>

namespace vd {

struct McpConnectorNotice {
    std::string message;
    bool isError = false;

    bool operator==(const McpConnectorNotice&) const = default;
};

struct McpConnectorsState {
    // Empty when there is no home folder or no bridge path.
    std::map<McpConnectorHost, McpConnectorStatus> statuses;
    std::optional<McpConnectorHost> busy;
    std::map<McpConnectorHost, McpConnectorNotice> notices;

    bool operator==(const McpConnectorsState&) const = default;
};

// The connector of a file-based client; none for a client set up by hand.
const McpConnector* mcpConnectorFor(McpConnectorHost host);

class McpConnectorsNotifier : public Notifier<McpConnectorsState> {
  public:
    McpConnectorsState build(Ref& ref) override;

    // Detects again with a freshly built environment (a newly installed Node.js is found); keeps the notices.
    void refresh();
    // One operation at a time across all clients; a request while one runs is dropped. Never fails.
    Task<void> install(McpConnectorHost host);
    Task<void> remove(McpConnectorHost host);

    static std::map<McpConnectorHost, McpConnectorStatus> detectAll(const McpConnectorEnvironment& environment);
    static std::string installedMessage(McpConnectorHost host, const std::optional<std::string>& backupPath);

  private:
    Task<void> run(McpConnectorHost host, bool install);
};

extern const NotifierProvider<McpConnectorsNotifier> mcpConnectorsProvider;

}  // namespace vd
