#include "engine/project_archive/project_file_writer.h"

#include "framework/io/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>

#include <cerrno>
#include <string>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Errors where a temporary file or a rename cannot work although the target itself may be writable.
bool renameCannotWork(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EXDEV || error == EBUSY;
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

void writeDirectly(const fs::path& path, const std::function<void(int fd)>& write) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("Could not open", path, errno);
    try {
        write(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        fail("Could not sync", path, error);
    }
    if (::close(fd) != 0) fail("Could not finish writing", path, errno);
}

// The file a chain of symbolic links ends at (perhaps not there yet); path itself when it is no link.
fs::path linkTarget(const fs::path& path) {
    fs::path current = path;
    // As many hops as the system itself follows.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error) fail("Could not read the link", current, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    fail("Could not follow the links of", path, ELOOP);
}

void writeResolvedSafely(const fs::path& path, const std::function<void(int fd)>& write,
                         const ProjectFileWriteOptions& options) {
    try {
        AtomicWriteOptions atomic;
        atomic.beforeReplace = options.beforeReplace;
        writeFileAtomically(path, write, atomic);
    } catch (const std::system_error& error) {
        // Only a temporary file that could not be made or moved in; a failure after the replace
        // (syncing the folder) leaves the new file in place and must not rewrite it in place.
        const std::string_view what = error.what();
        const bool beforeReplace =
            what.starts_with("Could not create a temporary file beside") || what.starts_with("Could not replace");
        if (!beforeReplace || error.code().category() != std::generic_category() ||
            !renameCannotWork(error.code().value()))
            throw;
        qWarning().noquote() << "vireldeck save: writing" << QString::fromStdString(path.string())
                             << "in place, a safe replace is not possible here:" << error.what();
        writeDirectly(path, write);
    }
}

}  // namespace

void writeProjectFileSafely(const fs::path& path, std::string_view bytes, const ProjectFileWriteOptions& options) {
    writeProjectFileSafely(
        path, [&bytes, &path](int fd) { writeAll(fd, bytes, path); }, options);
}

void writeProjectFileSafely(const fs::path& path, const std::function<void(int fd)>& write,
                            const ProjectFileWriteOptions& options) {
    // A link stays a link: its target is replaced, beside itself, as any other file is.
    writeResolvedSafely(linkTarget(path), write, options);
}

void deleteQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace vd
