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

// A symbolic link stays a link: the file it ends at is the target, except that a link another user
// made in a shared sticky folder is refused, as the kernel refuses to follow one there. The bytes
// go to an exclusive temporary file beside the target, synced, renamed over it, and the folder is
// synced. The target is never opened nor written in place: where no temporary file can be made or
// moved in (a read-only folder, a full disk), or the target is no regular file, the save fails and
// the previous file stays as it was. Throws std::runtime_error saying why (a std::system_error,
// with its errno, where writing the bytes failed).
void writeProjectFileSafely(const std::filesystem::path& path, std::string_view bytes,
                            const ProjectFileWriteOptions& options = {});
// The same with the bytes written by write into the file's descriptor, from its start, so a large
// project streams from its sources instead of being held in memory; what write throws propagates.
void writeProjectFileSafely(const std::filesystem::path& path, const std::function<void(int fd)>& write,
                            const ProjectFileWriteOptions& options = {});

// Deletes the file when it is there; file-system errors are ignored.
void deleteQuietly(const std::filesystem::path& path);

}  // namespace vd
