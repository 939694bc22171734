// Text rules of Showcase values: trimming white space and cutting labels on whole code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vd {

// `text` without white space (ASCII and the Unicode space separators) at either end.
std::string showcaseTrimWhiteSpace(std::string_view text);

// The first `count` code points of UTF-8 `text`; a cut never falls inside a multi-byte sequence.
std::string showcaseFirstCodePoints(std::string_view text, size_t count);

}  // namespace vd
