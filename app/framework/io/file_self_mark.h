// A mark a file carries of itself: an extended attribute naming its own device and inode. A name
// proves nothing (a user may name a file anything), and a copy of a marked file, or one restored
// from a backup, carries a mark that names another file: only the file the mark was set on has
// its own, so a sweep can tell what this program made from what merely looks like it.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string_view>

namespace vd {

struct FileSelfMark {
    const char* attribute;  // "user.…"
    const char* label;      // what the mark says the file is, before its device and inode
};

// Best effort: a file system without user attributes leaves the file unmarked, and a sweep then
// leaves it alone.
void setSelfMark(int fd, const FileSelfMark& mark);
void dropSelfMark(int fd, const FileSelfMark& mark);
// True when the open file, whose stat is info, carries its own mark.
bool hasSelfMark(int fd, const struct stat& info, const FileSelfMark& mark);

// Removes the file at path when this user made it, it carries its own mark and no live writer
// holds its lock: the lock goes with the writer's process, so a file nobody locks was left by one
// that died. Judged by its entry first, so a device or a pipe under the name is never opened; then
// by the open file, which must be that entry still.
void removeIfAbandoned(const std::filesystem::path& path, const FileSelfMark& mark);
// The same for each entry of folder whose name isName accepts. Best effort: a folder that cannot
// be read is left alone, and so is a file on a file system that keeps no marks.
void sweepAbandoned(const std::filesystem::path& folder, bool (*isName)(std::string_view name),
                    const FileSelfMark& mark);

bool isSameFile(const struct stat& a, const struct stat& b);
// True while fd is still the file at path (a sweep may have removed it in between).
bool isStillAt(int fd, const std::filesystem::path& path);

}  // namespace vd
