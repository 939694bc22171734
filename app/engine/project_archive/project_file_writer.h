// Writing a project file so that the previous file stays whole until the new one is complete.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace vd {

struct ProjectFileWriteOptions {
    // Runs once the new bytes are synced beside the target, before they replace it (tests stop a
    // save there).
    std::function<void(const std::filesystem::path& temporary)> beforeReplace;
};

// A symbolic link stays a link: the file it ends at is the target. The bytes go to an exclusive
// temporary file beside the target, synced, renamed over it, and the folder is synced. Only when
// the folder refuses a new file or the rename cannot work (permissions, read-only, cross-device)
// are the bytes written to the target directly; a failing write (disk full, I/O) never falls back,
// since that would cut the previous file short. Throws std::system_error.
void writeProjectFileSafely(const std::filesystem::path& path, std::string_view bytes,
                            const ProjectFileWriteOptions& options = {});
// The same with the bytes written by write into the file's descriptor, from its start, so a large
// project streams from its sources instead of being held in memory; what write throws propagates.
void writeProjectFileSafely(const std::filesystem::path& path, const std::function<void(int fd)>& write,
                            const ProjectFileWriteOptions& options = {});

// Deletes the file when it is there; file-system errors are ignored.
void deleteQuietly(const std::filesystem::path& path);

}  // namespace vd
