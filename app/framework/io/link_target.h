// Where a write to a path that is a symbolic link lands: the file the links end at, so a file the
// user keeps elsewhere (a dotfiles folder, a synced folder) stays linked and gets the new bytes.
#pragma once

#include <filesystem>

namespace vd {

// The file a chain of symbolic links at path ends at (perhaps not there yet); path itself when it
// is no link. A link another user made in a folder everyone may write to and whose sticky bit keeps
// each entry its owner's is refused, as the kernel refuses to follow one there: anyone may have
// planted it to turn the write onto a file of theirs choosing. Throws std::runtime_error saying why
// (a std::system_error, with its errno, where a link could not be read or the chain is too long).
std::filesystem::path linkTarget(const std::filesystem::path& path);

}  // namespace vd
