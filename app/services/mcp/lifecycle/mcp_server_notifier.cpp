/*
 * Starts and stops the MCP server behind a provider and keeps the endpoint file in step with it. A
 * start reads the configuration, builds the tool registry and dispatcher, binds the port, and only
 * then writes the endpoint file, has the bridge placed and publishes the running status. Stopping
 * and disposal first move the server and lease out of the members, then stop the server, then
 * clear the file. Each successful start raises a generation number, by which a teardown can tell
 * whether the file is still its own.
 */
#include "services/mcp/lifecycle/mcp_server_notifier.h"

#include "core/config/package_info.h"
#include "framework/logging/log.h"
#include "services/mcp/endpoint/host_home.h"
#include "services/mcp/lifecycle/vireldeck_mcp_tools.h"
#include "services/mcp/node/mcp_bridge_asset.h"
#include "services/mcp/protocol/mcp_dispatcher.h"
#include "services/mcp/protocol/mcp_instructions.h"
#include "services/mcp/protocol/mcp_resource_registry.h"

#include <QtGlobal>

namespace vd {
namespace {

// VIRELDECK_MCP_PORT moves the endpoint off 4780 (0: any free port), for machines that run several
// instances side by side; the bridge finds the port in the endpoint file either way.
uint16_t livePort() {
    bool valid = false;
    const int port = qEnvironmentVariableIntValue("VIRELDECK_MCP_PORT", &valid);
    // An unset, non-numeric or out-of-range value falls back: 70000 gives 4780, while 0 is kept as
    // 0.
    return valid && port >= 0 && port <= 65535 ? static_cast<uint16_t>(port) : 4780;
}

}  // namespace

McpServerConfig liveMcpServerConfig() {
    McpServerConfig config;
    config.options.port = livePort();
    config.options.readVersion = []() -> std::optional<std::string> {
        return PackageInfo::current().versionWithBuild();
    };
    config.home = [] { return mcpHomeFolder(); };
    // The result is dropped, so a bridge that cannot be placed does not keep the server from
    // running.
    config.placeBridge = [](const std::string& home) { (void)materializeMcpBridge(home); };
    return config;
}

const Provider<McpServerConfig> mcpServerConfigProvider([](Ref&) { return liveMcpServerConfig(); });

const Provider<McpEditGate> mcpEditGateProvider([](Ref&) -> McpEditGate {
    return [](bool requireDocument) -> std::optional<std::string> {
        if (requireDocument) return std::string("no document is open");
        return std::nullopt;
    };
});

const Provider<McpToolDefinitions> mcpToolDefinitionsProvider([](Ref&) { return McpToolDefinitions{}; });

const NotifierProvider<McpServerNotifier> mcpServerProvider;

McpServerStatus McpServerNotifier::build(Ref& ref) {
    std::shared_ptr<uint64_t> current = _currentGeneration;
    ref.onDispose([this, current] {
        Held held{std::move(_server), std::move(_lease)};
        _server.reset();
        _lease.reset();
        const uint64_t generation = _generation;
        // Copied because shutDown takes held over, while the file may be cleared only after the
        // server has stopped.
        const std::optional<McpEndpointLease> lease = held.lease;
        shutDown(std::move(held));
        if (generation == *current && lease) McpEndpointFile::clear(*lease);
    });
    return McpServerStatus::stopped();
}

// Held comes by value, so the server is destroyed along with this call; an empty one is accepted,
// which makes stopping without a server harmless.
void McpServerNotifier::shutDown(Held held) {
    if (held.server) held.server->stop();
}

void McpServerNotifier::clearIfStill(uint64_t generation, const std::optional<McpEndpointLease>& lease) const {
    // A start made since the number was taken has raised _generation, and the file then belongs to
    // that start.
    if (generation == _generation && lease) McpEndpointFile::clear(*lease);
}

Task<void> McpServerNotifier::start() {
    // Binding never suspends, so a stop cannot be half done here and a second start sees the first's server.
    if (_server || _starting) co_return;
    // _server stays null until the bind has succeeded, so this flag is what turns away a second
    // start made during the steps between. Both ways out below lower it again.
    _starting = true;
    const McpServerConfig config = ref().read(mcpServerConfigProvider);
    auto registry =
        buildVireldeckMcpTools(ref().read(mcpToolDefinitionsProvider).tools, ref().read(mcpEditGateProvider));
    auto dispatcher = std::make_shared<McpDispatcher>(registry, std::make_shared<McpResourceRegistry>(),
                                                      McpServerInfo{"vireldeck", "development", mcpInstructions()});
    auto server = std::make_unique<McpServer>(std::move(dispatcher), config.options);
    // A set message is the mark of failure tested below; both handlers fill it, and takenPort is
    // added only when the address was in use.
    McpServerStatus failed;
    try {
        server->start();
    } catch (const McpBindError& error) {
        const std::string port = std::to_string(config.options.port);
        // Only a taken port reads as one; anything else names its real reason.
        failed.message = error.addressInUse() ? "port " + port + " is in use"
                                              : "port " + port + " could not be opened: " + error.what();
        if (error.addressInUse()) failed.takenPort = config.options.port;
    } catch (const std::exception& error) {
        failed.message = std::string("the MCP server could not start: ") + error.what();
    }
    if (failed.message) {
        _starting = false;
        // A file left by a run that was killed would lead the bridge to whatever holds its port.
        if (const std::optional<std::string> home = config.home ? config.home() : std::nullopt)
            McpEndpointFile::clearStale(*home);
        setState(failed);
        co_return;
    }
    _starting = false;
    // Token and url are read before the move below, which leaves the local pointer null.
    const std::string token = *server->token();
    const std::string url = server->url();
    _server = std::move(server);
    // Raised before the new file is written, so a teardown holding the older number no longer
    // matches and leaves that file alone.
    ++_generation;
    *_currentGeneration = _generation;
    const std::optional<std::string> home = config.home ? config.home() : std::nullopt;
    // Without a home, or when the write fails, the lease stays empty and the server runs on
    // without an endpoint file of its own.
    _lease = home ? McpEndpointFile::write(token, url, home) : std::nullopt;
    if (home && !_lease) logDebug("[mcp]", "the endpoint file could not be written");
    if (home && config.placeBridge) config.placeBridge(*home);
    McpServerStatus running;
    running.running = true;
    running.url = url;
    running.token = token;
    // Published last, so whoever reacts to the running status already finds the lease and the new
    // generation.
    setState(running);
}

Task<void> McpServerNotifier::stop() {
    const uint64_t generation = _generation;
    Held held{std::move(_server), std::move(_lease)};
    _server.reset();
    // A moved-from optional still counts as holding a value; only the reset makes lease() answer
    // none.
    _lease.reset();
    setState(McpServerStatus::stopped());
    const std::optional<McpEndpointLease> lease = held.lease;
    shutDown(std::move(held));
    clearIfStill(generation, lease);
    co_return;
}

}  // namespace vd
