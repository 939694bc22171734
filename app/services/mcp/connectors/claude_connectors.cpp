#include "services/mcp/connectors/claude_connectors.h"

#include "framework/values/json_nesting.h"
#include "services/mcp/connectors/client_config_folders.h"
#include "services/mcp/connectors/connector_config_io.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <vector>

namespace vd {
namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

std::optional<std::pair<Json, Json>> JsonMcpServersConnector::parse(const std::string& text) {
    Json root = Json::object();
    if (!blank(text)) {
        // Another program's file: one nested past any configuration's needs is not read.
        root = jsonNestingWithin(text, 128) ? Json::parse(text, nullptr, false) : Json(Json::value_t::discarded);
        if (root.is_discarded() || !root.is_object()) return std::nullopt;
    }
    const auto found = root.find("mcpServers");
    if (found == root.end() || found->is_null()) return std::make_pair(std::move(root), Json::object());
    if (!found->is_object()) return std::nullopt;
    Json servers = *found;
    return std::make_pair(std::move(root), std::move(servers));
}

std::string JsonMcpServersConnector::encode(const Json& root) {
    return root.dump(2, ' ', false, Json::error_handler_t::strict) + "\n";
}

McpConnectorStatus JsonMcpServersConnector::detect(const std::string& bridgePath, const std::string& hostHome) const {
    const std::string path = configPath(hostHome);
    const HostConfigRead read = readHostConfig(path);
    if (read.kind == HostConfigReadKind::missing) return {McpInstallState::notInstalled, path, std::nullopt};
    const auto parsed = read.kind == HostConfigReadKind::ok ? parse(read.content) : std::nullopt;
    if (!parsed) return {McpInstallState::unreadable, path, std::nullopt};
    const Json& servers = parsed->second;
    const auto entry = servers.find(kMcpServerEntryName);
    if (entry == servers.end() || entry->is_null()) return {McpInstallState::notInstalled, path, std::nullopt};
    if (!entry->is_object()) {
        return {McpInstallState::stale, path, entry->is_string() ? entry->get<std::string>() : entry->dump()};
    }
    std::optional<std::string> command;
    const auto commandMember = entry->find("command");
    if (commandMember != entry->end() && commandMember->is_string()) command = commandMember->get<std::string>();
    std::vector<std::string> args;
    const auto argsMember = entry->find("args");
    if (argsMember != entry->end() && argsMember->is_array()) {
        for (const auto& arg : *argsMember) {
            if (arg.is_string()) args.push_back(arg.get<std::string>());
        }
    }
    const McpInstallState state = judgeLaunch(args, bridgePath, command);
    if (state == McpInstallState::stale) return {state, path, launchDetail(command, args)};
    return {state, path, std::nullopt};
}

std::pair<Json, Json> JsonMcpServersConnector::parseForWrite(const std::string& file) {
    const HostConfigRead read = readHostConfig(file);
    if (read.kind == HostConfigReadKind::unreadable) throw McpConnectorException("Could not read " + file + ".");
    auto parsed = parse(read.content);
    if (!parsed) {
        throw McpConnectorException(
            file + " is not in a form Tessaryn can edit safely, so it was left untouched. Set it up manually instead.");
    }
    return std::move(*parsed);
}

std::optional<std::string> JsonMcpServersConnector::install(const std::string& hostHome,
                                                            const McpLaunch& launch) const {
    const std::string path = configPath(hostHome);
    auto [root, servers] = parseForWrite(path);
    Json entry = Json::object();
    entry["command"] = launch.command;
    entry["args"] = Json::array({launch.script});
    servers[kMcpServerEntryName] = std::move(entry);
    root["mcpServers"] = std::move(servers);
    return writeHostConfig(path, encode(root));
}

void JsonMcpServersConnector::remove(const std::string& hostHome) const {
    const std::string path = configPath(hostHome);
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return;
    auto [root, servers] = parseForWrite(path);
    const auto entry = servers.find(kMcpServerEntryName);
    if (entry == servers.end() || entry->is_null()) return;
    servers.erase(kMcpServerEntryName);
    root["mcpServers"] = std::move(servers);
    (void)writeHostConfig(path, encode(root));
}

std::string ClaudeDesktopConnector::configPath(const std::string& hostHome) const {
    return joinPath({userConfigFolder(hostHome), "Claude", "claude_desktop_config.json"});
}

std::string ClaudeCodeConnector::configPath(const std::string& hostHome) const {
    return joinPath({hostHome, ".claude.json"});
}

}  // namespace vd
