/*
 * Writes, checks and removes marks kept in an extended attribute, and deletes marked files that
 * nobody holds locked. A sweep first picks entries by name, then judges each by its status, its
 * mark and its lock before unlinking it.
 */
#include "framework/io/file_self_mark.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace vd {

namespace {

// With label "atomic write", device 2049 and inode 77 the text is "atomic write 2049:77"; a copy
// gets another inode, so the text it carries no longer matches.
std::string markText(const FileSelfMark& mark, const struct stat& file) {
    return std::string(mark.label) + " " + std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
}

}  // namespace

void setSelfMark(int fd, const FileSelfMark& mark) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    const std::string text = markText(mark, info);
    static_cast<void>(::fsetxattr(fd, mark.attribute, text.data(), text.size(), 0));
}

void dropSelfMark(int fd, const FileSelfMark& mark) {
    static_cast<void>(::fremovexattr(fd, mark.attribute));
}

bool hasSelfMark(int fd, const struct stat& info, const FileSelfMark& mark) {
    const std::string text = markText(mark, info);
    // One byte more than the mark, so a longer value does not pass for it.
    std::string value(text.size() + 1, '\0');
    const ssize_t size = ::fgetxattr(fd, mark.attribute, value.data(), value.size());
    // A value one byte longer gives a size that differs; a still longer one, or none at all, gives
    // -1.
    return size == static_cast<ssize_t>(text.size()) && value.compare(0, text.size(), text) == 0;
}

void removeIfAbandoned(const std::filesystem::path& path, const FileSelfMark& mark) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDONLY | kFlags);
    // A writer may have made its file write-only.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kFlags);
    if (fd < 0) return;
    struct stat info {};
    // The lock is tried only once the mark fits, so other files are never locked. The name is
    // checked last, with the lock held, because a writer may have renamed its file away meanwhile
    // and the unlink would hit whatever has the name now.
    if (::fstat(fd, &info) == 0 && isSameFile(info, named) && hasSelfMark(fd, info, mark) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isStillAt(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void sweepAbandoned(const std::filesystem::path& folder, bool (*isName)(std::string_view name),
                    const FileSelfMark& mark) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::filesystem::path> found;
    while (const dirent* entry = ::readdir(listing))
        if (isName(entry->d_name)) found.push_back(folder / entry->d_name);
    ::closedir(listing);
    // Removal waits until the listing is closed, so the folder does not change while it is being
    // read.
    for (const std::filesystem::path& path : found) removeIfAbandoned(path, mark);
}

bool isSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isStillAt(int fd, const std::filesystem::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && isSameFile(opened, named);
}

}  // namespace vd
