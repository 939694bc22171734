/*
 * Keeps the connection dialog's state and runs its install and remove requests. Both requests go
 * through run, which marks the client busy, does the work, turns the outcome into a notice and
 * then detects all clients again. Detection and changes find their connector through
 * mcpConnectorFor, and a client without one is skipped. The environment supplies the folders, the
 * bridge path and the launch, and refresh rebuilds it before detecting.
 */
#include "services/mcp/connectors/mcp_connectors_provider.h"

#include "services/mcp/connectors/claude_connectors.h"
#include "services/mcp/connectors/codex_connector.h"
#include "services/mcp/node/mcp_node_providers.h"

#include <exception>

namespace vd {
namespace {

// An explicit host home wins; otherwise the clients' files are looked for under the application's
// own home.
std::optional<std::string> hostHomeOf(const McpConnectorEnvironment& environment) {
    return environment.hostHome ? environment.hostHome : environment.home;
}

}  // namespace

const NotifierProvider<McpConnectorsNotifier> mcpConnectorsProvider;

const McpConnector* mcpConnectorFor(McpConnectorHost host) {
    // Connectors hold no state, so one static instance of each serves all callers and the returned
    // pointers stay valid; callers must not delete them.
    static const ClaudeCodeConnector claudeCode;
    static const ClaudeDesktopConnector claudeDesktop;
    static const CodexConnector codex;
    switch (host) {
        case McpConnectorHost::claudeCode:
            return &claudeCode;
        case McpConnectorHost::claudeDesktop:
            return &claudeDesktop;
        case McpConnectorHost::codex:
            return &codex;
        case McpConnectorHost::chatGpt:
            return nullptr;
    }
    return nullptr;
}

std::map<McpConnectorHost, McpConnectorStatus> McpConnectorsNotifier::detectAll(
    const McpConnectorEnvironment& environment) {
    std::map<McpConnectorHost, McpConnectorStatus> statuses;
    const auto hostHome = hostHomeOf(environment);
    const auto bridge = environment.bridge();
    // Without both paths nothing can be judged, so the map stays empty instead of reporting
    // clients as not installed.
    if (!hostHome || !bridge) return statuses;
    for (const McpConnectorHost host : kMcpConnectorHosts) {
        if (const McpConnector* connector = mcpConnectorFor(host)) {
            statuses.emplace(host, connector->detect(*bridge, *hostHome));
        }
    }
    return statuses;
}

std::string McpConnectorsNotifier::installedMessage(McpConnectorHost host,
                                                    const std::optional<std::string>& backupPath) {
    const std::string label = mcpConnectorHostLabel(host);
    std::string message = "Added to " + label + ". ";
    if (host == McpConnectorHost::claudeDesktop) {
        message.append("Quit and reopen Claude Desktop to use Tessaryn.");
    } else {
        message.append("Start a new ").append(label).append(" session to use Tessaryn.");
    }
    if (backupPath) message.append(" The original file was backed up to ").append(*backupPath).append(".");
    return message;
}

McpConnectorsState McpConnectorsNotifier::build(Ref& ref) {
    // Read, not watched: rebuilding the environment must not reset the notices.
    return McpConnectorsState{detectAll(ref.read(mcpConnectorEnvironmentProvider)), std::nullopt, {}};
}

void McpConnectorsNotifier::refresh() {
    // Invalidated before the read below, which then gets a rebuilt environment rather than the
    // cached one.
    ref().invalidate(mcpConnectorEnvironmentProvider);
    McpConnectorsState next = state();
    next.statuses = detectAll(ref().read(mcpConnectorEnvironmentProvider));
    next.busy.reset();
    setState(std::move(next));
}

Task<void> McpConnectorsNotifier::install(McpConnectorHost host) {
    return run(host, true);
}

Task<void> McpConnectorsNotifier::remove(McpConnectorHost host) {
    return run(host, false);
}

Task<void> McpConnectorsNotifier::run(McpConnectorHost host, bool install) {
    const McpConnector* connector = mcpConnectorFor(host);
    // Held by value, so the folders and launch stay the same across the co_await even if the
    // provider is rebuilt meanwhile.
    const McpConnectorEnvironment environment = ref().read(mcpConnectorEnvironmentProvider);
    const auto home = environment.home;
    const auto hostHome = hostHomeOf(environment);
    // Requests that can't run end here without a notice or a state change. home is needed as well
    // as hostHome, because the bridge is placed under the first and the client's file is found
    // under the second.
    if (!connector || !home || !hostHome || state().busy) co_return;

    McpConnectorsState running = state();
    running.busy = host;
    // The client's last outcome is dropped when a new operation starts; other clients keep theirs.
    running.notices.erase(host);
    setState(std::move(running));

    const std::string label = mcpConnectorHostLabel(host);
    McpConnectorNotice notice;
    try {
        if (install) {
            const auto launch = environment.launch();
            if (!launch) throw McpConnectorException("Node.js was not found, so the connector has nothing to run on.");
            const McpBridgeMaterializer materializer = ref().read(mcpBridgeMaterializerProvider);
            Task<std::optional<std::string>> placing = materializer.materialize(*home);
            // The bridge is put in place before the client's file is touched, so a failed
            // placement leaves that configuration as it was.
            const std::optional<std::string> placed = co_await std::move(placing);
            if (!placed)
                throw McpConnectorException("Could not write the Tessaryn connector to " + launch->script + ".");
            const auto backup = connector->install(*hostHome, *launch);
            notice = {installedMessage(host, backup), false};
        } else {
            connector->remove(*hostHome);
            notice = {"Removed from " + label + ".", false};
        }
    } catch (const McpConnectorException& refusal) {
        // This handler must stay ahead of the general one, which would also catch refusals and
        // prefix their text.
        notice = {refusal.message(), true};
    } catch (const std::exception& failure) {
        notice = {"Could not update the " + label + " configuration: " + failure.what(), true};
    }

    // The state is read afresh rather than reusing the copy from before the wait, so changes made
    // in between are kept.
    McpConnectorsState done = state();
    // Detection runs after failures too, so the statuses show what the files hold now and not what
    // the operation intended.
    done.statuses = detectAll(environment);
    done.busy.reset();
    done.notices[host] = notice;
    setState(std::move(done));
}

}  // namespace vd
