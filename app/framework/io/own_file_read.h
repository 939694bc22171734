// The files the program keeps for itself (settings, state, caches) read as the outside input they
// are: anything may have been put in their place. Only a regular file is read, opened without
// blocking and within the cap of its kind; one that fails a check is renamed beside itself, never
// deleted, so its state starts empty and the file can still be looked at.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// The settings file; older versions kept whole libraries in it.
inline constexpr std::int64_t kMaxSettingsFileBytes = std::int64_t{16} << 20;
// A JSON state file: a recent list, a library, a cached listing.
inline constexpr std::int64_t kMaxStateFileBytes = std::int64_t{16} << 20;
// A picture kept beside a state file (a logo): as much as any picture file the program decodes.
inline constexpr std::int64_t kMaxStatePictureBytes = std::int64_t{256} << 20;

enum class OwnFileStatus {
    // A regular file within the cap (and read, for readOwnFile).
    sound,
    missing,
    // It failed a check and was renamed beside itself.
    setAside,
    // It cannot be read (no right to it, an I/O error) nor, when it failed a check, set aside:
    // left where it is.
    unreadable,
};

struct OwnFileRead {
    OwnFileStatus status = OwnFileStatus::missing;
    // The whole file, when sound and read.
    std::string bytes;
    // Why it was set aside or cannot be read, naming the file.
    std::string problem;
    // Where it went, when set aside.
    std::filesystem::path asideAt;
};

// Checks the file as readOwnFile does, without reading it. Setting a file aside is logged under
// logTag.
OwnFileRead checkOwnFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string_view logTag);
// The same, reading a sound file whole.
OwnFileRead readOwnFile(const std::filesystem::path& path, std::int64_t maxBytes, std::string_view logTag);

// Renames the entry at path (a link itself, not what it names) to "<path>.damaged-<local time>",
// with "-2", "-3" ... when that name is taken, never over another file. None when it cannot.
std::optional<std::filesystem::path> setOwnFileAside(const std::filesystem::path& path);

}  // namespace vd
