// The file that tells the bridge script where the running server listens and which token to
// send: "<home>/.vireldeck/mcp.json", owner-only from its first byte, replaced in one step, and
// removed only while it still holds this run's token and process id, or once its process has gone.
#pragma once

#include <optional>
#include <string>

namespace vd {

struct McpEndpointLease {
    std::string path;
    std::string token;
    long long pid = 0;

    bool operator==(const McpEndpointLease&) const = default;
};

class McpEndpointFile {
  public:
    // The home folder, or none (then there is no endpoint file).
    static std::optional<std::string> home();
    static std::optional<std::string> path();
    static std::string pathIn(const std::string& home);

    // {"url","token","pid"} indented by two spaces, no final line feed.
    static std::string contents(const std::string& token, const std::string& url, long long pid);

    // Writes the file under home (the environment's when none); none when it could not be written.
    static std::optional<McpEndpointLease> write(const std::string& token, const std::string& url,
                                                 std::optional<std::string> home = std::nullopt);
    // Deletes the file when it still holds the lease's token and pid; never fails.
    static void clear(const McpEndpointLease& lease);
    // Deletes the file under home (the environment's when none) when no running program wrote it:
    // its process has ended (killed, it could not take its file along) or it is this process,
    // which serves nothing when it calls this. A bridge reading a stale file would send its
    // requests to whatever holds that port now. Never fails.
    static void clearStale(std::optional<std::string> home = std::nullopt);
};

}  // namespace vd
