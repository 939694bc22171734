// The partial file an export writes beside its target (".<target's name>.<16 hex digits>.part")
// until it is complete. While its writer lives the file is locked, and until it becomes the
// finished file it carries its own mark, so a later start can remove one that an export killed on
// the way left, and never a file that merely looks like one: a user's file of that name, a copy or
// a backup of a partial, or the partial of an export still running.
#pragma once

#include <filesystem>
#include <string_view>

namespace vd {

bool isPartialExportName(std::string_view name);

// Claims a partial file just made (O_EXCL) for its writer: locks it, then marks it, so a sweep
// never finds it marked and unlocked while the writer lives. The lock lasts while fd is open.
void claimPartialExport(int fd);
// Just before the partial is renamed onto its target: the finished file carries no mark.
void unmarkPartialExport(int fd);

// Removes from folder the partial files a writer of this user made (by their name and the mark
// each carries of itself) that no live writer holds. Best effort: a folder that cannot be read is
// left alone, and so is a partial on a file system that keeps no marks.
void sweepAbandonedPartialExports(const std::filesystem::path& folder);

}  // namespace vd
