// References to pictures the user brought into a project: "user:" and the SHA-256 of the PNG
// bytes as 64 lower-case hex digits. Any other text names an ordinary pattern.
#pragma once

#include "framework/values/json.h"

#include <set>
#include <string>
#include <string_view>

namespace vd {

// How deep collectUserPatternRefs descends; layer JSON from a file may nest without end.
inline constexpr int kMaxPatternRefDepth = 64;

bool isUserPatternRef(std::string_view text);
// The digest of a reference isUserPatternRef accepted.
std::string userPatternSha(std::string_view ref);
// The archive entry of a digest: "patterns/<digest>.png".
std::string userPatternEntryName(std::string_view digest);
// Adds every user pattern reference among the texts of value (map values, never keys).
void collectUserPatternRefs(const Json& value, std::set<std::string>& refs);

}  // namespace vd
