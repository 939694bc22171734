/*
 * Trims and cuts UTF-8 text by stepping through it one code point at a time. Both public functions
 * advance by the length codePointAt reports, which is at least 1, so their loops end even on
 * malformed bytes, and those bytes are kept in the result.
 */
#include "services/showcase/timeline/showcase_text.h"

#include <cstdint>

namespace vd {
namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// Decodes the code point starting at `at` and its length in bytes; a malformed sequence counts
// as one byte that is not white space.
char32_t codePointAt(std::string_view text, size_t at, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t need = 0;
    char32_t value = 0;
    if (lead < 0x80u) {
        length = 1;
        return lead;
    }
    if ((lead & 0xE0u) == 0xC0u) {
        need = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0u) == 0xE0u) {
        need = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8u) == 0xF0u) {
        need = 3;
        value = lead & 0x07u;
    } else {
        length = 1;
        return 0xFFFD;
    }
    // at + need is the index of the last byte required, so a sequence cut off by the end of the
    // text stops here before anything is read past it.
    if (at + need >= text.size()) {
        length = 1;
        return 0xFFFD;
    }
    for (size_t i = 1; i <= need; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!isContinuation(byte)) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded
            // afresh: E2 41 gives one malformed byte, then "A".
            length = 1;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C2 A0 gives 0x02, then 0xA0, the no-break space.
        value = (value << 6) | (byte & 0x3Fu);
    }
    length = need + 1;
    return value;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

}  // namespace

std::string showcaseTrimWhiteSpace(std::string_view text) {
    size_t begin = 0;
    size_t end = 0;
    bool seen = false;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        const char32_t c = codePointAt(text, at, length);
        if (!isWhiteSpace(c)) {
            if (!seen) begin = at;
            seen = true;
            // end follows the last visible code point, so inner spaces survive: " a b " gives
            // begin 1, end 4 and "a b".
            end = at + length;
        }
        at += length;
    }
    return seen ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string showcaseFirstCodePoints(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t taken = 0; at < text.size() && taken < count; ++taken) {
        size_t length = 1;
        codePointAt(text, at, length);
        at += length;
    }
    return std::string(text.substr(0, at));
}

}  // namespace vd
