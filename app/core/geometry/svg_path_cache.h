// A process-wide cache of parsed SVG path texts, shared by every vector icon.
#pragma once

#include <QPainterPath>

#include <cstddef>
#include <string_view>

namespace vd {

class SvgPathCache {
  public:
    // At most this many texts are kept; the next new text empties the cache first.
    static constexpr size_t kMaxEntries = 512;
    // Texts longer than this (bytes) are parsed on every call and never kept, so that
    // project files cannot pin large texts in memory.
    static constexpr size_t kMaxCachedTextBytes = 64 * 1024;

    // The parse of `text`. The path shares its data with the cached one; Qt copies it on
    // write, so a caller's change never reaches the cache.
    static QPainterPath parse(std::string_view text);
    static void clear();
    static size_t size();
};

}  // namespace vd
