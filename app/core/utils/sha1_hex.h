// The SHA-1 of some bytes as 40 lower-case hexadecimal digits: the content names of archive
// entries (models, media). Not for anything that must resist forgery.
#pragma once

#include <string>
#include <string_view>

namespace vd {

std::string sha1Hex(std::string_view bytes);

}  // namespace vd
