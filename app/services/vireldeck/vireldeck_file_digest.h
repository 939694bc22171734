// The digest a medium's token is made of, taken from an open file in pieces (never whole).
#pragma once

#include <string>

namespace vd {

class OutsideFile;

// The SHA-1 of the file's size() bytes as 40 lower-case hex digits. Throws std::system_error on a
// read error and std::runtime_error when the file is shorter than when it was opened.
std::string vireldeckFileSha1Hex(const OutsideFile& file);

}  // namespace vd
