/*
 * Finds the home folder from the environment, maps a container's home to the one around it, and
 * makes the folder that holds the MCP files.
 */
#include "services/mcp/endpoint/host_home.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdlib>
#include <regex>

namespace vd {

std::optional<std::string> mcpHomeFolder() {
    for (const char* name : {"HOME", "USERPROFILE"}) {
        const char* value = std::getenv(name);
        // The first variable that is set decides: an empty HOME gives none even when USERPROFILE
        // holds a path.
        if (value) return *value ? std::optional<std::string>(value) : std::nullopt;
    }
    return std::nullopt;
}

std::string hostHomeFor(const std::string& home) {
    static const std::regex container("^(.+)/Library/Containers/[^/]+/Data/?$");
    std::smatch match;
    // "/Users/a/Library/Containers/x/Data" gives "/Users/a"; a path that goes on below Data does
    // not match and comes back unchanged.
    if (std::regex_match(home, match, container)) return match[1].str();
    return home;
}

bool ensureMcpFolder(const std::string& home) {
    const std::string folder = home + "/.vireldeck";
    if (::mkdir(folder.c_str(), S_IRWXU) == 0) return true;
    if (errno != EEXIST) {
        // A missing home: make it as an ordinary folder, then ours owner-only.
        if (errno != ENOENT || ::mkdir(home.c_str(), 0755) != 0) return false;
        if (::mkdir(folder.c_str(), S_IRWXU) != 0) return false;
        return true;
    }
    // The name is already taken, which is fine only for a folder; a plain file there gives false.
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vd
