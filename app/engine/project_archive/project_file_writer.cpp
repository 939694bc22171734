#include "engine/project_archive/project_file_writer.h"

#include "framework/io/atomic_file_write.h"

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

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A link in a folder everyone may write to and whose entries only their owners may remove (the
// machine's shared temporary folder) is followed only when the user or the folder's owner made it,
// which is the kernel's own rule for such folders: anyone else may have planted it to turn the save
// onto a file of theirs choosing.
void refuseStrangersLink(const fs::path& link, const struct stat& info) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0) fail("Could not look at the folder of", link, errno);
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    if (!shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid) return;
    refuse("Will not save through " + link.string() +
           ": another user made this link in a folder everyone may write to");
}

// The file a chain of symbolic links ends at (perhaps not there yet); path itself when it is no link.
fs::path linkTarget(const fs::path& path) {
    fs::path current = path;
    // As many hops as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        refuseStrangersLink(current, info);
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error) fail("Could not read the link", current, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    fail("Could not follow the links of", path, ELOOP);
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
