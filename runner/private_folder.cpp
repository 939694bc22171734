/*
 * Reads owner and mode with lstat; a failed lookup means not private, or no owner.
 */
#include "runner/private_folder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace vd {

bool isPrivateFolder(const QString& folder) {
    struct stat info {};
    // A symbolic link to a folder fails the directory test. Mode 0755 passes, 0775 does not.
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::optional<uid_t> ownerOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return info.st_uid;
}

}  // namespace vd
