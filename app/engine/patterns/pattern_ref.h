// References to pictures the user brought into a project: "user:" and the SHA-256 of the PNG
// bytes as 64 lower-case hex digits. Any other text names an ordinary pattern.
#pragma once

#include <string>
#include <string_view>

namespace vd {

bool isUserPatternRef(std::string_view text);
// The digest of a reference isUserPatternRef accepted.
std::string userPatternSha(std::string_view ref);
// The archive entry of a digest: "patterns/<digest>.png".
std::string userPatternEntryName(std::string_view digest);

}  // namespace vd
