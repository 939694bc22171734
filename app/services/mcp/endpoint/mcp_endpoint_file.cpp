/*
 * Publishes the running server's address, token and process id as a small JSON file under the home
 * folder, and takes it away again. The bytes go to a temporary file that is synced and then
 * renamed over the target, so a reader finds the old file or the new one, not a part. A successful
 * write arms the signal cleanup and returns a lease, which clearing later compares with the file
 * before deleting it. A leftover from another run is judged by its pid instead, as no lease for it
 * exists.
 */
#include "services/mcp/endpoint/mcp_endpoint_file.h"

#include "services/mcp/endpoint/endpoint_signal_cleanup.h"
#include "services/mcp/endpoint/host_home.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <limits>
#include <string_view>

namespace vd {

namespace {

// Created exclusively and owner-only, never through a link: the name is predictable.
int createTemporary(const std::string& path) {
    // Two passes at most: when the first open meets a leftover, it is unlinked and the open tried
    // again; a name that is taken once more ends in -1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0 || errno != EEXIST) return fd;
        // Left by an earlier run of the same pid; unlink removes a link itself, not its target.
        if (::unlink(path.c_str()) != 0) return -1;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        // A write may take fewer bytes than asked: if 100 of 300 went out, the next pass starts at
        // offset 100 with 200 left.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += size_t(n);
    }
    return true;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    // Without O_NONBLOCK a pipe at this path would hold the open until a writer came; the S_ISREG
    // test below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> out;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= 64 * 1024) {
        std::string text(size_t(info.st_size), '\0');
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        // The file may have shrunk since fstat; cutting the text to what was read keeps the zero
        // filler out of it.
        text.resize(got);
        out = std::move(text);
    }
    ::close(fd);
    return out;
}

// Whether the process of that id may still run; one of another user counts as running.
bool processRuns(long long pid) {
    // kill takes zero and negative ids as process groups, and a number too large for pid_t would
    // be narrowed to some other id.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // Signal 0 delivers nothing and only asks whether the process could be signalled.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> McpEndpointFile::home() {
    return mcpHomeFolder();
}

std::string McpEndpointFile::pathIn(const std::string& home) {
    return home + "/.vireldeck/mcp.json";
}

std::optional<std::string> McpEndpointFile::path() {
    auto folder = home();
    if (!folder) return std::nullopt;
    return pathIn(*folder);
}

std::string McpEndpointFile::contents(const std::string& token, const std::string& url, long long pid) {
    // The ordered variant keeps url, token, pid in the order of insertion; the plain json type
    // would sort the keys.
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["url"] = url;
    value["token"] = token;
    value["pid"] = pid;
    return value.dump(2);
}

std::optional<McpEndpointLease> McpEndpointFile::write(const std::string& token, const std::string& url,
                                                       std::optional<std::string> home) {
    if (!home) home = McpEndpointFile::home();
    if (!home) return std::nullopt;
    const std::string target = pathIn(*home);
    const long long pid = ::getpid();
    // For pid 4321 this is "mcp.json.4321.tmp" beside the target: rename works only within one
    // file system, and the pid keeps two running instances from sharing a name.
    const std::string temporary = target + "." + std::to_string(pid) + ".tmp";
    if (!ensureMcpFolder(*home)) return std::nullopt;
    const int fd = createTemporary(temporary);
    if (fd < 0) return std::nullopt;
    // The mode is set on the open file before any byte of the token is written.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ok = ok && writeAll(fd, contents(token, url, pid));
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    // The signal handler compares whole bytes, so the text is built again from the same three
    // values that were just written.
    armEndpointSignalCleanup(target, contents(token, url, pid));
    return McpEndpointLease{target, token, pid};
}

void McpEndpointFile::clear(const McpEndpointLease& lease) {
    disarmEndpointSignalCleanup(lease.path);
    try {
        const auto text = readSmallFile(lease.path);
        if (!text) return;
        // With exceptions turned off, broken text gives a discarded value, which is not an object,
        // so the file is left in place.
        const auto value = nlohmann::json::parse(*text, nullptr, false);
        if (!value.is_object()) return;
        const auto token = value.find("token");
        const auto pid = value.find("pid");
        if (token == value.end() || !token->is_string() || *token != lease.token) return;
        if (pid == value.end() || !pid->is_number_integer() || pid->get<long long>() != lease.pid) return;
        ::unlink(lease.path.c_str());
    } catch (...) {
        // Clearing never fails.
    }
}

void McpEndpointFile::clearStale(std::optional<std::string> home) {
    if (!home) home = McpEndpointFile::home();
    if (!home) return;
    const std::string target = pathIn(*home);
    const auto text = readSmallFile(target);
    if (!text) return;
    const auto value = nlohmann::json::parse(*text, nullptr, false);
    if (!value.is_object()) return;
    const auto pid = value.find("pid");
    if (pid == value.end() || !pid->is_number_integer()) return;
    const long long writer = pid->get<long long>();
    // This process's own id is let through before processRuns, which would answer yes: a file from
    // a dead run can carry it once the system has reused the number.
    if (writer != ::getpid() && processRuns(writer)) return;
    // A program that started meanwhile has replaced the file: its own is left alone.
    if (readSmallFile(target) == text) ::unlink(target.c_str());
}

}  // namespace vd
