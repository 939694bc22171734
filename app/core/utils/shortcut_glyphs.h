// Shortcut labels pass through here on their way to tooltips and menu rows; they are shown
// exactly as written.
#pragma once

#include <QString>

#include <optional>

namespace vd {

class ShortcutGlyphs {
  public:
    static std::optional<QString> normalize(std::optional<QString> label) { return label; }
};

}  // namespace vd
