// Turns a user's or an agent's text into a safe file or folder name, and joins a name under
// a folder so that the result cannot leave it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

// Longest name in UTF-8 bytes that file systems accept.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// Replaces / \ : * ? " < > | and control characters with "_", trims white space, drops
// leading full stops and trailing full stops and spaces, and caps the name at 255 UTF-8
// bytes on a character boundary. Only underscores, or nothing left, gives "".
std::string sanitizeFileNameOrEmpty(std::string_view name);

// As above after trimming, with "." and ".." giving "".
std::string sanitizeFolderNameOrEmpty(std::string_view name);

// sanitizeFolderNameOrEmpty, or fallback when that is empty.
std::string sanitizeFolderName(std::string_view name, std::string_view fallback);

// base / name when name is one path component that keeps the result inside base (no
// separator, not "." or ".."); none otherwise.
std::optional<std::filesystem::path> pathInsideFolder(const std::filesystem::path& base, std::string_view name);

}  // namespace vd
