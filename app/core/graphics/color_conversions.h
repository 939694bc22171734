// A colour to hexadecimal text and back, and its 8-bit channels: #RRGGBB, or #RRGGBBAA with the
// alpha last. Stored documents keep colours in this form (a page transition's colour, say).
#pragma once

#include <QColor>

#include <optional>
#include <string>
#include <string_view>

namespace vd {

class ColorConversions {
  public:
    // round(component x 255), halves away from zero, kept to the low 8 bits.
    static int alpha(const QColor& color);
    static int red(const QColor& color);
    static int green(const QColor& color);
    static int blue(const QColor& color);

    // Two upper-case digits per channel; the alpha pair only with `withAlpha`.
    static std::string toHex(const QColor& color, bool withAlpha = false);
    // Surrounding white space and one leading "#" are ignored; then 3 digits (each doubled), 6
    // (opaque) or 8 (alpha last) in either case. Anything else gives none.
    static std::optional<QColor> fromHex(std::string_view text);
};

}  // namespace vd
