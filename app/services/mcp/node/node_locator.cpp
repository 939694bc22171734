/*
 * Builds an ordered list of paths where a Node.js binary may sit and returns the first one that
 * exists as a regular file. The fixed paths come first, so a system install wins even over a newer
 * one under nvm or fnm. Nothing is executed: among managed versions the folder name alone decides
 * the order.
 */
#include "services/mcp/node/node_locator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <regex>
#include <system_error>

namespace vd {

namespace {

namespace fs = std::filesystem;

// The pattern is anchored at the start only, so "v20.11.1-rc" gives {20, 11, 1}. A name such as
// "v20" gives {-1, -1, -1}, which ranks below every parsed version.
std::array<long long, 3> versionOf(const std::string& name) {
    static const std::regex pattern(R"(^v?(\d+)\.(\d+)\.(\d+))");
    std::smatch match;
    if (!std::regex_search(name, match, pattern)) return {-1, -1, -1};
    std::array<long long, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const std::string digits = match[i + 1].str();
        // Absurdly long numbers saturate rather than overflow.
        out[size_t(i)] = digits.size() > 15 ? 999999999999999LL : std::stoll(digits);
    }
    return out;
}

std::vector<std::string> listFolders(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a missing or unreadable folder gives an empty list instead of an
    // exception.
    fs::directory_iterator it(folder, error);
    if (error) return names;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) return names;
        // A separate code per entry: one entry that cannot be examined is skipped and the walk
        // goes on.
        std::error_code kindError;
        if (fs::is_directory(it->path(), kindError)) names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

std::vector<std::string> newestVersionsFirst(std::vector<std::string> names) {
    // Arrays compare number by number, so "v20.9.0" goes before "v8.17.0", which text order would
    // reverse. Equal versions keep their input order.
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return versionOf(a) > versionOf(b); });
    return names;
}

std::vector<std::string> nodeCandidates(const std::string& hostHome) {
    std::vector<std::string> out = {"/opt/homebrew/bin/node", "/usr/local/bin/node", "/usr/bin/node",
                                    "/opt/local/bin/node", hostHome + "/.volta/bin/node"};
    const std::string nvm = hostHome + "/.nvm/versions/node";
    for (const auto& version : newestVersionsFirst(listFolders(nvm))) out.push_back(nvm + "/" + version + "/bin/node");
    for (const std::string& fnm :
         {hostHome + "/.local/share/fnm/node-versions", hostHome + "/Library/Application Support/fnm/node-versions"})
        for (const auto& version : newestVersionsFirst(listFolders(fnm)))
            out.push_back(fnm + "/" + version + "/installation/bin/node");
    return out;
}

std::optional<std::string> locateNode(const std::string& hostHome) {
    for (const auto& candidate : nodeCandidates(hostHome)) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace vd
