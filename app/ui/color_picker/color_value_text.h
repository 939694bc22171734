// The texts of the colour value fields: a colour shown as hex digits and decimal channels, and
// typed text read back into a colour.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace vd {

// Six lower-case hex digits of red, green and blue, without "#" and without the opacity.
QString hexTextOf(uint32_t argb);
// Every "#" removed and surrounding space trimmed, 3 digits doubled; none unless 6 hex digits
// remain. The result keeps the alpha of `alphaFrom`.
std::optional<uint32_t> colorFromHexText(const QString& text, uint32_t alphaFrom);
// Each text a whole decimal integer (empty, unreadable or overflowing counts as 0), clamped to
// 0..255; the alpha of `alphaFrom`.
uint32_t colorFromRgbTexts(const QString& red, const QString& green, const QString& blue, uint32_t alphaFrom);
// The whole text as a decimal integer, or none: "1-2" or "12a" are not numbers.
std::optional<long long> parseWholeInteger(const QString& text);

}  // namespace vd
