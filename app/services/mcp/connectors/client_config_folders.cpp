#include "services/mcp/connectors/client_config_folders.h"

#include "services/mcp/connectors/mcp_connector.h"

#include <cstdlib>
#include <optional>

namespace vd {
namespace {

// A folder an environment variable names; a relative or empty value counts as unset, as the XDG
// base directories say (a relative one would depend on where the client was started).
std::optional<std::string> absoluteFolderOf(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || value[0] != '/') return std::nullopt;
    std::string folder(value);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string userConfigFolder(const std::string& hostHome) {
    return absoluteFolderOf("XDG_CONFIG_HOME").value_or(joinPath({hostHome, ".config"}));
}

std::string codexHomeFolder(const std::string& hostHome) {
    return absoluteFolderOf("CODEX_HOME").value_or(joinPath({hostHome, ".codex"}));
}

}  // namespace vd
