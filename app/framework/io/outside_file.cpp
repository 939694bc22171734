/*
 * Opens files for reading under a size limit and answers with either an open OutsideFile or a
 * refusal that says why. Both openers judge the name first, open it without blocking, then judge
 * the open descriptor again, because the name may have come to mean another file in between.
 * openOutsideFile follows links to the real path and turns away system files; openKeptFile accepts
 * no link at the name and no file with a second name. The OutsideFile owns the descriptor and
 * remembers the size seen at opening, which readAll relies on.
 */
#include "framework/io/outside_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vd {

namespace fs = std::filesystem;

namespace {

OutsideFileRefusal refusal(OutsideFileProblem problem, std::string text) {
    return OutsideFileRefusal{problem, std::move(text)};
}

OutsideFileRefusal notOwn(const fs::path& path) {
    return refusal(OutsideFileProblem::notRegular, "not a file of the program's own: " + path.string());
}

// ENOTDIR counts as missing too: a part of the path that should be a folder is something else, so
// no file can be there.
OutsideFileRefusal refusalFor(int error, const fs::path& path) {
    if (error == ENOENT || error == ENOTDIR) return refusal(OutsideFileProblem::missing, "no file at " + path.string());
    return refusal(OutsideFileProblem::unreadable, "cannot read " + path.string() + ": " + std::strerror(error));
}

// A link count of 1 means that no other hard link leads to the same bytes. A file already unlinked
// has 0 and fails as well.
bool isOwnFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink == 1;
}

OutsideFileRefusal tooLarge(const fs::path& path, std::int64_t size, std::int64_t maxBytes) {
    return refusal(OutsideFileProblem::tooLarge, "too large: " + path.string() + " (" + std::to_string(size) +
                                                     " bytes, max " + std::to_string(maxBytes) + ")");
}

// Reads from here on wait for the disk as any read does.
std::optional<OutsideFileRefusal> blockingFrom(int fd, const fs::path& path) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return refusalFor(errno, path);
    return std::nullopt;
}

// Asks the file system itself, so a proc or sysfs mounted somewhere other than its usual folder is
// still recognised. When the question fails the answer is no.
bool isKernelFileSystem(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return false;
    return info.f_type == PROC_SUPER_MAGIC || info.f_type == SYSFS_MAGIC;
}

}  // namespace

OutsideFile::OutsideFile(int fd, std::int64_t size, fs::path resolved)
    : _fd(fd), _size(size), _resolved(std::move(resolved)) {}

// The source keeps -1, so its destructor closes nothing and the descriptor has one owner.
OutsideFile::OutsideFile(OutsideFile&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _size(other._size), _resolved(std::move(other._resolved)) {}

OutsideFile& OutsideFile::operator=(OutsideFile&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0) ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _size = other._size;
        _resolved = std::move(other._resolved);
    }
    return *this;
}

OutsideFile::~OutsideFile() {
    if (_fd >= 0) ::close(_fd);
}

// Reads exactly the size recorded at opening, so bytes appended since are left out and the limit
// checked then still holds. pread takes its own offset and leaves the descriptor's position alone,
// so a second call starts from the beginning again.
std::string OutsideFile::readAll() const {
    std::string bytes(static_cast<std::size_t>(_size), '\0');
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t got = ::pread(_fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "cannot read " + _resolved.string());
        }
        // Without this check a file cut short would keep the loop running forever, as each further
        // read returns 0.
        if (got == 0) throw std::runtime_error(_resolved.string() + " became shorter while it was read");
        at += static_cast<std::size_t>(got);
    }
    return bytes;
}

bool isSystemPath(const fs::path& resolved) {
    const std::string text = resolved.string();
    // The character after the root must be a slash: "/dev/null" matches, while "/devices/a" does
    // not, having an "i" there.
    for (const std::string_view root : {"/proc", "/sys", "/dev"})
        if (text == root || (text.starts_with(root) && text[root.size()] == '/')) return true;
    return false;
}

OutsideFileOpen openOutsideFile(const fs::path& path, std::int64_t maxBytes) {
    if (!path.is_absolute()) return refusal(OutsideFileProblem::missing, "not an absolute path: " + path.string());
    // realpath allocates the result with malloc, hence the free as deleter. It resolves every
    // link, so the system path check below sees where the path really leads.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return refusalFor(errno, path);
    const fs::path resolved(real.get());
    if (isSystemPath(resolved)) return refusal(OutsideFileProblem::systemFile, "a system file: " + path.string());
    // Judged before it is opened too: opening a device can act on it.
    struct stat named {};
    if (::stat(resolved.c_str(), &named) != 0) return refusalFor(errno, path);
    if (!S_ISREG(named.st_mode)) return refusal(OutsideFileProblem::notRegular, "not a regular file: " + path.string());
    // Non-blocking, so a FIFO put in its place meanwhile cannot hold the opener.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    // The resolved path held no links, so one put at its last part since then fails here with
    // ELOOP and is reported as unreadable.
    if (fd < 0) return refusalFor(errno, path);
    struct stat opened {};
    const bool known = ::fstat(fd, &opened) == 0;
    // Saved at once, because building the OutsideFile copies a path and may change errno.
    const int statError = errno;
    // Closes the descriptor on every refusal below.
    OutsideFile file(fd, opened.st_size, resolved);
    if (!known) return refusalFor(statError, path);
    if (!S_ISREG(opened.st_mode))
        return refusal(OutsideFileProblem::notRegular, "not a regular file: " + path.string());
    if (isKernelFileSystem(fd)) return refusal(OutsideFileProblem::systemFile, "a system file: " + path.string());
    // The limit is inclusive: with maxBytes 100 a file of 100 bytes opens and one of 101 is
    // refused.
    if (opened.st_size > maxBytes) return tooLarge(path, opened.st_size, maxBytes);
    if (std::optional<OutsideFileRefusal> refused = blockingFrom(fd, path)) return std::move(*refused);
    return OutsideFileOpen(std::move(file));
}

OutsideFileOpen openKeptFile(const fs::path& path, std::int64_t maxBytes) {
    struct stat named {};
    // lstat looks at the entry itself, so a link fails the regular file test instead of being
    // followed.
    if (::lstat(path.c_str(), &named) != 0) return refusalFor(errno, path);
    if (!isOwnFile(named)) return notOwn(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    // ELOOP: a link was put at the name since it was looked at.
    if (fd < 0) return errno == ELOOP ? notOwn(path) : refusalFor(errno, path);
    struct stat opened {};
    const bool known = ::fstat(fd, &opened) == 0;
    const int statError = errno;
    // Closes the descriptor on every refusal below.
    OutsideFile file(fd, opened.st_size, path);
    if (!known) return refusalFor(statError, path);
    // Repeated on the descriptor, since the file may have been swapped or given a second hard link
    // after the first look.
    if (!isOwnFile(opened)) return notOwn(path);
    if (opened.st_size > maxBytes) return tooLarge(path, opened.st_size, maxBytes);
    if (std::optional<OutsideFileRefusal> refused = blockingFrom(fd, path)) return std::move(*refused);
    // The move hands the descriptor to the result, and the local file's destructor then finds -1.
    return OutsideFileOpen(std::move(file));
}

}  // namespace vd
