/*
 * Builds the text a user pastes to connect each client by hand. The launch's command and script
 * are put into the form the client expects: a shell command, a JSON document, a TOML table or a
 * quoted option. Shell forms go through shellQuote first, so paths with spaces stay one word.
 */
#include "services/mcp/connectors/mcp_connector_snippets.h"

#include "framework/values/json.h"
#include "services/mcp/connectors/claude_connectors.h"
#include "services/mcp/connectors/codex_connector.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace vd {

std::string mcpConnectorHostLabel(McpConnectorHost host) {
    switch (host) {
        case McpConnectorHost::claudeCode:
            return "Claude Code";
        case McpConnectorHost::claudeDesktop:
            return "Claude Desktop";
        case McpConnectorHost::codex:
            return "Codex";
        case McpConnectorHost::chatGpt:
            return "ChatGPT";
    }
    return {};
}

std::string shellQuote(const std::string& text) {
    // At least one character is required, so empty text falls through and becomes '' instead of
    // vanishing from the command line.
    static const std::regex plain(R"(^[A-Za-z0-9_./@:+=-]+$)");
    if (std::regex_match(text, plain)) return text;
    std::string quoted = "'";
    // A single quote can't be escaped inside single quotes, so each one closes the string, adds an
    // escaped quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : text) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

std::string mcpManualSnippet(McpConnectorHost host, const McpLaunch& launch) {
    switch (host) {
        case McpConnectorHost::claudeCode: {
            std::string snippet = "claude mcp add --scope user ";
            snippet.append(kMcpServerEntryName).append(" -- ").append(shellQuote(launch.command));
            snippet.append(" ").append(shellQuote(launch.script));
            return snippet;
        }
        case McpConnectorHost::claudeDesktop: {
            Json entry = Json::object();
            entry["command"] = launch.command;
            entry["args"] = Json::array({launch.script});
            Json servers = Json::object();
            servers[kMcpServerEntryName] = std::move(entry);
            Json root = Json::object();
            root["mcpServers"] = std::move(servers);
            // With the replace handler, bytes in a path that aren't valid UTF-8 become U+FFFD
            // instead of making dump throw.
            return root.dump(2, ' ', false, Json::error_handler_t::replace);
        }
        case McpConnectorHost::codex:
            return tomlBlock(launch);
        case McpConnectorHost::chatGpt: {
            // The launch sits inside double quotes in the shell the user pastes into, so the characters
            // that stay special there are escaped and no "$" or backtick in a path expands.
            std::string inner = shellQuote(launch.command);
            // Two layers of quoting: /opt/$x/node is first single-quoted for the inner command,
            // then its "$" gets a backslash for the outer double quotes, giving '/opt/\$x/node'.
            inner.append(" ").append(shellQuote(launch.script));
            std::string snippet = "--mcp-command \"";
            for (const char c : inner) {
                if (c == '\\' || c == '"' || c == '$' || c == '`') snippet.push_back('\\');
                snippet.push_back(c);
            }
            snippet.push_back('"');
            return snippet;
        }
    }
    return {};
}

}  // namespace vd
