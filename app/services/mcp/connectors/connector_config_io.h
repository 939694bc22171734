// Careful reading and writing of an AI client's configuration file. Such files can hold other
// servers' keys, so the backup and the temporary file keep the original file's mode.
#pragma once

#include <optional>
#include <string>

namespace vd {

enum class HostConfigReadKind { ok, missing, unreadable };

struct HostConfigRead {
    HostConfigReadKind kind = HostConfigReadKind::missing;
    // The whole file for ok, empty otherwise.
    std::string content;
};

// missing when nothing is at the path; unreadable when the test or the read fails, when the path is
// not a regular file, or when the content is not valid UTF-8.
HostConfigRead readHostConfig(const std::string& file);

// Writes content through a temporary file and an atomic rename, following a symbolic link to its
// target. The first write beside an existing file keeps a "<path>.tessaryn-backup" copy, which later
// writes never replace. Returns the backup made by this call, or none; throws after cleaning up.
std::optional<std::string> writeHostConfig(const std::string& file, const std::string& content);

}  // namespace vd
