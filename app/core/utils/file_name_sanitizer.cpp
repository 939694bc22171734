/*
 * Cleans text into file and folder names and joins a name to a folder. Cleaning works on UTF-8
 * bytes, decoding code points only where white space has to be recognised, and its steps depend on
 * their order. An empty string signals that nothing usable is left; sanitizeFolderName turns that
 * into the fallback.
 */
#include "core/utils/file_name_sanitizer.h"

#include <algorithm>
#include <cstdint>

namespace vd {
namespace {

// Takes an unsigned char because a signed one would make UTF-8 bytes from 0x80 up negative, and so
// below 0x20.
bool isForbidden(unsigned char c) {
    constexpr std::string_view kForbidden = "/\\:*?\"<>|";
    return c < 0x20 || kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

// The code point starting at text[at] and its length in bytes; malformed bytes stand alone.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
    if (at + length > text.size()) return {lead, 1};
    // Strips the length marker from the lead byte. For C3 A9 the length is 2, C3 & 1F gives 3, and
    // adding the low six bits of A9 gives U+00E9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {lead, 1};
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    return {cp, length};
}

bool isWhiteSpace(char32_t c) {
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20 || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto [cp, length] = decodeAt(text, start);
        if (!isWhiteSpace(cp)) break;
        start += length;
    }
    std::size_t end = start;
    // Scans forwards, since decodeAt cannot step back, and moves end past each character that is
    // not white space. Inner spaces therefore survive: " a b " gives "a b".
    for (std::size_t at = start; at < text.size();) {
        const auto [cp, length] = decodeAt(text, at);
        at += length;
        if (!isWhiteSpace(cp)) end = at;
    }
    return text.substr(start, end - start);
}

void capAtCharacterBoundary(std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return;
    // If the first byte to be cut off is a continuation byte, the cut moves back to its lead byte.
    // With 254 ASCII bytes and a two-byte character, a cap of 255 leaves 254.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

void dropTrailingDotsAndSpaces(std::string& text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
}

}  // namespace

std::string sanitizeFileNameOrEmpty(std::string_view name) {
    std::string replaced(name);
    // Runs before the trim, so a tab at either end becomes "_" and stays.
    std::replace_if(
        replaced.begin(), replaced.end(), [](char c) { return isForbidden(static_cast<unsigned char>(c)); }, '_');
    // A view into replaced, which must stay unchanged until result has copied it.
    std::string_view trimmed = trimWhiteSpace(replaced);
    while (!trimmed.empty() && trimmed.front() == '.') trimmed.remove_prefix(1);
    std::string result(trimmed);
    dropTrailingDotsAndSpaces(result);
    capAtCharacterBoundary(result, kMaxFileNameBytes);
    // The cap can expose a full stop or space that was inside the name, so the end is cleaned
    // again.
    dropTrailingDotsAndSpaces(result);
    // all_of is true for an empty range, so this also covers an empty result.
    if (std::all_of(result.begin(), result.end(), [](char c) { return c == '_'; })) return {};
    return result;
}

std::string sanitizeFolderNameOrEmpty(std::string_view name) {
    // Trimming first drops an outer tab instead of turning it into "_": "\tDocs" gives "Docs" here
    // but "_Docs" from sanitizeFileNameOrEmpty.
    const std::string_view trimmed = trimWhiteSpace(name);
    if (trimmed == "." || trimmed == "..") return {};
    return sanitizeFileNameOrEmpty(trimmed);
}

// The fallback is returned as given, without being sanitised.
std::string sanitizeFolderName(std::string_view name, std::string_view fallback) {
    std::string sanitized = sanitizeFolderNameOrEmpty(name);
    return sanitized.empty() ? std::string(fallback) : sanitized;
}

// Compares path text only and does not look at the disk, so neither path has to exist.
std::optional<std::filesystem::path> pathInsideFolder(const std::filesystem::path& base, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path folder = base.lexically_normal();
    // A base with a trailing separator, such as "/data/", has an empty file name. Reducing it to
    // "/data" lets it equal the parent of "/data/a" below.
    if (folder.has_parent_path() && !folder.has_filename()) folder = folder.parent_path();
    const std::filesystem::path joined = (folder / std::filesystem::path(name)).lexically_normal();
    if (joined.parent_path() != folder) return std::nullopt;
    return joined;
}

}  // namespace vd
