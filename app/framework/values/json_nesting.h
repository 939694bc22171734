// How deeply a JSON text nests, judged on the text itself so that a reader can refuse a hostile
// document before parsing it: parsing, copying and writing a JSON value each recurse once per
// level, so a document tens of thousands of levels deep would overflow the stack.
#pragma once

#include <string_view>

namespace vd {

// False when arrays and objects nest deeper than limit anywhere outside strings. Brackets inside
// strings (escapes included) are not counted; malformed text is left for the parser to refuse.
inline bool jsonNestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

}  // namespace vd
