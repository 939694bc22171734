/*
 * Recognises user pattern references by exact length, prefix and digits, and converts between a
 * reference, its digest and its archive entry name.
 */
#include "engine/patterns/pattern_ref.h"

#include <algorithm>

namespace vd {
namespace {

constexpr std::string_view kPrefix = "user:";
constexpr size_t kDigestLength = 64;

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

bool isUserPatternRef(std::string_view text) {
    if (text.size() != kPrefix.size() + kDigestLength || !text.starts_with(kPrefix)) return false;
    return std::all_of(text.begin() + kPrefix.size(), text.end(), isLowerHex);
}

std::string userPatternSha(std::string_view ref) {
    // The clamp keeps substr from throwing on text shorter than the prefix: "abc" gives an empty
    // string.
    return std::string(ref.substr(std::min(ref.size(), kPrefix.size())));
}

std::string userPatternEntryName(std::string_view digest) {
    return "patterns/" + std::string(digest) + ".png";
}

}  // namespace vd
