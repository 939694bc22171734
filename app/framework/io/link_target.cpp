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

// As many hops as the system itself follows.
constexpr int kMostHops = 40;

[[noreturn]] void failToFollow(const std::string& what, const fs::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

fs::path folderOfLink(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The user's own link, or the shared folder's owner's, is followed there; the kernel's rule.
void refuseStrangersLink(const fs::path& link, const struct stat& info) {
    struct stat folder {};
    if (::stat(folderOfLink(link).c_str(), &folder) != 0) failToFollow("Could not look at the folder of", link, errno);
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    if (!shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid) return;
    // A sentence of its own, with no errno text after it.
    throw std::runtime_error("Will not save through " + link.string() +
                             ": another user made this link in a folder everyone may write to");
}

}  // namespace

fs::path linkTarget(const fs::path& path) {
    fs::path current = path;
    for (int hop = 0; hop < kMostHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        refuseStrangersLink(current, info);
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error) failToFollow("Could not read the link", current, error.value());
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    failToFollow("Could not follow the links of", path, ELOOP);
}

}  // namespace vd
