// How a project file carries the pictures and videos its Showcase settings name: each file is
// stored once under a content token (the SHA-1 of its bytes and its extension), and inside the
// stored settings its path becomes "media:" and the token.
#pragma once

#include "framework/values/json.h"

#include <functional>
#include <string>
#include <string_view>

namespace vd {

inline constexpr std::string_view kVireldeckMediaPrefix = "media:";

// The last segment of a path, split on '/' and on '\\'.
std::string vireldeckFileNameOf(std::string_view path);
// ".ext" in lower case when the path's last segment has a usable extension, else "".
std::string vireldeckMediaExtension(std::string_view path);
// The token of a file's bytes under its path.
std::string vireldeckMediaToken(std::string_view bytes, std::string_view path);
// 40 lower-case hexadecimal digits and an optional ".ext": never a path step.
bool isVireldeckMediaToken(std::string_view token);

// A deep copy of the AppIcon section with each media path of its Showcase settings replaced by
// map(path); the section passed in is never changed.
Json mapVireldeckMedia(const Json& appIconSection, const std::function<std::string(const std::string&)>& map);

}  // namespace vd
