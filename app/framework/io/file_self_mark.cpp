#include "framework/io/file_self_mark.h"

#include <sys/xattr.h>

#include <string>

namespace vd {

namespace {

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
    return size == static_cast<ssize_t>(text.size()) && value.compare(0, text.size(), text) == 0;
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
