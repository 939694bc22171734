/*
 * Decides whether a file found on disk still holds the bytes it is stored under, and reads the
 * digest part back out of a stored file name. The check removes what fails, so callers can treat
 * every answer but sound as "no file here".
 */
#include "services/showcase/asset_store/showcase_kept_copy.h"

#include "framework/io/outside_file.h"
#include "services/storage/sha256_digest.h"

#include <algorithm>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;

ShowcaseKeptCopy checkShowcaseKeptCopy(const fs::path& file, std::int64_t bytes, std::string_view digest) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and is removed
    // below.
    if (!fs::exists(fs::symlink_status(file, error))) return ShowcaseKeptCopy::absent;
    // A link or a second name may lead to anyone's file: the store made neither, so it goes unread.
    const OutsideFileOpen opened = openKeptFile(file, bytes);
    if (const auto* kept = std::get_if<OutsideFile>(&opened); kept && kept->size() == bytes) {
        try {
            if (showcaseBytesMatch(kept->readAll(), digest)) return ShowcaseKeptCopy::sound;
        } catch (const std::exception&) {
            // Unreadable or changing while read: not the file it should be either.
        }
    }
    // remove deletes a link itself, not its target. A failed removal is ignored and still reported
    // as discarded.
    fs::remove(file, error);
    return ShowcaseKeptCopy::discarded;
}

bool showcaseBytesMatch(std::string_view bytes, std::string_view digest) {
    // The digest may be all 64 digits or the 12 from a name. An empty one is refused because every
    // text starts with it.
    return !digest.empty() && sha256Hex(bytes).starts_with(digest);
}

std::optional<std::string> showcaseNamedDigest(const std::string& fileName, const std::string& id,
                                               const std::string& format) {
    const std::string prefix = id + "-";
    const std::string suffix = "." + format;
    // For "lamp" and "glb" the length must be 5 + 12 + 4 = 21.
    if (!fileName.starts_with(prefix) || !fileName.ends_with(suffix) ||
        fileName.size() != prefix.size() + 12 + suffix.size())
        return std::nullopt;
    std::string digest = fileName.substr(prefix.size(), 12);
    const bool hex = std::all_of(digest.begin(), digest.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    if (!hex) return std::nullopt;
    return digest;
}

}  // namespace vd
