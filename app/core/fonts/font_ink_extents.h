// The process's knowledge of how high and how wide the ink of each font family reaches: the
// built-in rows of the families the product knows, and what registered font files taught it.
// UI thread only.
#pragma once

#include "core/fonts/font_ink_top.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

class FontInkExtents {
  public:
    static FontInkExtents& instance();

    // A registered family (any letter case), else the built-in row under exactly this name.
    std::optional<FontInkTop> of(std::string_view family) const;
    // Learns a font file of the family; an unreadable file changes nothing. Each change raises
    // revision and the font generation.
    void registerFont(std::string_view family, std::string_view bytes);
    std::uint64_t revision() const { return _revision; }

  private:
    std::map<std::string, FontInkTop> _registered;  // lower-cased family
    std::uint64_t _revision = 0;
};

}  // namespace vd
