// Whether a file the asset store keeps still holds what its name says. Each file is named by the
// SHA-256 of its bytes (a download row carries the whole digest, the file name its first 12
// digits), yet a file on disk may since have been cut short, damaged or replaced by another
// program; it is read again, within the size it must have, before it is answered.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class ShowcaseKeptCopy { absent, sound, discarded };

// Reads the file if it is a regular file of `bytes` bytes with no other name, and compares its
// digest with `digest`, lower-case hexadecimal, the whole SHA-256 or its beginning. Anything else
// standing under the name (a link, a hard link, a FIFO, a device) is removed unopened: discarded.
ShowcaseKeptCopy checkShowcaseKeptCopy(const std::filesystem::path& file, std::int64_t bytes, std::string_view digest);

// True when the SHA-256 of bytes in lower-case hexadecimal begins with digest, which is not empty.
bool showcaseBytesMatch(std::string_view bytes, std::string_view digest);

// The digest12 in the name the store gives a file of the entry ("<id>-<digest12>.<format>");
// none for any other name.
std::optional<std::string> showcaseNamedDigest(const std::string& fileName, const std::string& id,
                                               const std::string& format);

}  // namespace vd
