#include "services/vireldeck/vireldeck_extracted_media.h"

#include "framework/io/file_self_mark.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace vd {
namespace {

namespace fs = std::filesystem;

// The mark a medium this program extracted carries of itself.
constexpr FileSelfMark kExtractedMark{"user.vireldeck.extracted", "extracted medium"};
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Removes the file at path when this program extracted it and nobody holds it. Judged by its
// entry first, so a device or a pipe under such a name is never opened.
bool removeIfUnheld(const fs::path& path) {
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) return false;
    struct stat info {};
    const bool removed = ::fstat(fd, &info) == 0 && isSameFile(info, named) && hasSelfMark(fd, info, kExtractedMark) &&
                         ::flock(fd, LOCK_EX | LOCK_NB) == 0 && isStillAt(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

bool isDigestName(std::string_view name) {
    return name.size() == 40 && name.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The entries of folder, without "." and "..".
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

// A digest folder holds the media of one digest under their own names.
void sweepDigestFolder(const fs::path& folder) {
    bool removed = false;
    for (const std::string& name : namesIn(folder)) removed = removeIfUnheld(folder / name) || removed;
    // Fails while anything is left in it.
    if (removed) ::rmdir(folder.c_str());
}

}  // namespace

VireldeckExtractedMedia::~VireldeckExtractedMedia() {
    for (const int fd : _held) ::close(fd);
}

void VireldeckExtractedMedia::add(const std::string& token, fs::path file, int held) {
    _held.push_back(held);
    _files[token] = std::move(file);
}

void VireldeckExtractedMedia::adopt(VireldeckExtractedMedia& other) {
    _held.insert(_held.end(), other._held.begin(), other._held.end());
    other._held.clear();
    for (auto& [token, file] : other._files) _files[token] = std::move(file);
    other._files.clear();
}

int createExtractedMedium(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0644);
    if (fd < 0) fail("cannot write", path, errno);
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
    // Held before it is marked, so no sweep ever finds it marked and free while it is written. A
    // file system without user attributes leaves it unmarked: it stays when no project needs it.
    if (error != 0 || ::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        fail("cannot write", path, error != 0 ? error : errno);
    }
    setSelfMark(fd, kExtractedMark);
    return fd;
}

int holdPresentMedium(const fs::path& path, std::int64_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) return -1;
    struct stat info {};
    // A sweep that held it first has removed it by the time the lock is had.
    const bool present = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == size &&
                         ::flock(fd, LOCK_SH) == 0 && isStillAt(fd, path);
    if (present) return fd;
    ::close(fd);
    return -1;
}

void sweepExtractedMedia(const fs::path& folder) {
    for (const std::string& name : namesIn(folder)) {
        // A link in a digest folder's place is never followed.
        struct stat info {};
        const bool digestFolder =
            isDigestName(name) && ::lstat((folder / name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (digestFolder)
            sweepDigestFolder(folder / name);
        else
            removeIfUnheld(folder / name);
    }
}

std::int64_t freeBytesAt(const fs::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) fail("cannot tell the free space at", folder, errno);
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace vd
