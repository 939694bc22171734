#include "engine/project_archive/project_file_writer.h"

#include "framework/io/atomic_file_write.h"
#include "framework/io/link_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// A refusal is a sentence of its own, with no errno text after it.
[[noreturn]] void refuse(const std::string& why) {
    throw std::runtime_error(why);
}

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("Could not write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Only a regular file is replaced: a pipe, a device or a folder in its place is no project file,
// and nothing here opens it.
void refuseNonFile(const fs::path& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return;
    refuse("Will not save over " + target.string() + ": not a regular file");
}

// The write's own errors of making and moving the new file, said as what they mean for the file:
// it stays as it was. Others are left as they are.
void explain(const std::system_error& error, const fs::path& target) {
    const std::string_view what = error.what();
    const std::string cause = error.code().message();
    const bool noFolder = error.code().value() == ENOENT || error.code().value() == ENOTDIR;
    if (what.starts_with("Could not create a temporary file beside") && !noFolder)
        refuse("Cannot save " + target.string() + ": its folder takes no new file (" + cause +
               "), and a project file is only ever replaced whole, so it was left as it was");
    if (what.starts_with("Could not replace"))
        refuse("Cannot save " + target.string() + ": the new file could not take its place (" + cause +
               "), so it was left as it was");
}

}  // namespace

void writeProjectFileSafely(const fs::path& path, std::string_view bytes, const ProjectFileWriteOptions& options) {
    writeProjectFileSafely(
        path, [&bytes, &path](int fd) { writeAll(fd, bytes, path); }, options);
}

void writeProjectFileSafely(const fs::path& path, const std::function<void(int fd)>& write,
                            const ProjectFileWriteOptions& options) {
    // A link stays a link: its target is replaced, beside itself, as any other file is.
    const fs::path target = linkTarget(path);
    refuseNonFile(target);
    AtomicWriteOptions atomic;
    atomic.beforeReplace = options.beforeReplace;
    try {
        writeFileAtomically(target, write, atomic);
    } catch (const std::system_error& error) {
        explain(error, target);
        throw;
    }
}

void deleteQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace vd
