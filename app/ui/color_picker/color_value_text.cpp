/*
 * Converts between packed ARGB colours and field text; the alpha byte never comes from the text,
 * and a number counts only when the parser consumes all of its text.
 */
#include "ui/color_picker/color_value_text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vd {

QString hexTextOf(uint32_t argb) {
    // Zero padding keeps the leading digits: 0xFF0A0B0C gives "0a0b0c".
    return QString("%1").arg(argb & 0xFFFFFFu, 6, 16, QChar('0'));
}

std::optional<uint32_t> colorFromHexText(const QString& text, uint32_t alphaFrom) {
    QString digits = text;
    digits.remove('#');
    digits = digits.trimmed();
    if (digits.size() == 3) {
        QString doubled;
        // "#1af" becomes "11aaff".
        for (const QChar c : digits) doubled.append(c).append(c);
        digits = doubled;
    }
    if (digits.size() != 6) return std::nullopt;
    const std::string ascii = digits.toStdString();
    uint32_t rgb = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), rgb, 16);
    // Parsing "0x12ab" stops after the 0, so it is refused despite its six characters.
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return (alphaFrom & 0xFF000000u) | rgb;
}

std::optional<long long> parseWholeInteger(const QString& text) {
    const std::string ascii = text.trimmed().toStdString();
    if (ascii.empty()) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

uint32_t colorFromRgbTexts(const QString& red, const QString& green, const QString& blue, uint32_t alphaFrom) {
    auto channel = [](const QString& text) {
        // Clamping before the shifts keeps a channel out of its neighbours' bits: "300" gives 255,
        // "-5" gives 0.
        return static_cast<uint32_t>(std::clamp<long long>(parseWholeInteger(text).value_or(0), 0, 255));
    };
    return (alphaFrom & 0xFF000000u) | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

}  // namespace vd
