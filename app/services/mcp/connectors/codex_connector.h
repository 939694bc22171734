// The connector for a client that keeps its servers in TOML. It edits lines rather than the whole
// document: it owns only the lines of the application's table and its sub-tables and leaves every
// other line, comments included, as it was.
#pragma once

#include "services/mcp/connectors/mcp_connector.h"

#include <optional>
#include <string>
#include <vector>

namespace vd {

class CodexConnector : public McpConnector {
  public:
    // "config.toml" in Codex's own folder (CODEX_HOME, else "~/.codex").
    std::string configPath(const std::string& hostHome) const;

    McpConnectorStatus detect(const std::string& bridgePath, const std::string& hostHome) const override;
    std::optional<std::string> install(const std::string& hostHome, const McpLaunch& launch) const override;
    void remove(const std::string& hostHome) const override;

  private:
    static std::string readForWrite(const std::string& file);
};

struct CodexLaunch {
    std::vector<std::string> args;
    std::optional<std::string> command;
};

// The three-line table the connector writes, without a final newline; also the manual snippet.
std::string tomlBlock(const McpLaunch& launch);
// A TOML basic string; control characters are escaped so any path gives valid TOML.
std::string tomlString(const std::string& text);
// Every string in a TOML value, from left to right, unescaped.
std::vector<std::string> tomlStrings(const std::string& text);

std::vector<std::string> splitTomlLines(const std::string& text);
std::vector<bool> ownedTessarynLines(const std::vector<std::string>& lines);
bool definesTessarynUneditably(const std::string& text);
std::optional<CodexLaunch> parseCodexLaunch(const std::string& text);
std::string upsertTessarynToml(const std::string& text, const McpLaunch& launch);
std::optional<std::string> removeTessarynToml(const std::string& text);

}  // namespace vd
