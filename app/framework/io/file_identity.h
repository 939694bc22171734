// A file as the file system knows it: its device, inode, size and modification time. Two looks at
// one identity see the same bytes unless someone wrote them and set the time back, so a file
// read once need not be read again while its identity holds, and a cache keyed by it answers
// for a file written again in place or replaced under its name no longer.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace vd {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    auto operator<=>(const FileIdentity&) const = default;
};

// The regular file a path names, following links; none for anything else or nothing.
std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path);
// The open file's.
std::optional<FileIdentity> fileIdentityOf(int fd);

}  // namespace vd
