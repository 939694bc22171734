#include "core/graphics/color_conversions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace vd {
namespace {

int channelByte(double component) {
    return static_cast<int>(std::lround(component * 255.0) & 0xFF);
}

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

int ColorConversions::alpha(const QColor& color) {
    return channelByte(color.alphaF());
}

int ColorConversions::red(const QColor& color) {
    return channelByte(color.redF());
}

int ColorConversions::green(const QColor& color) {
    return channelByte(color.greenF());
}

int ColorConversions::blue(const QColor& color) {
    return channelByte(color.blueF());
}

std::string ColorConversions::toHex(const QColor& color, bool withAlpha) {
    char text[10];
    if (withAlpha)
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", red(color), green(color), blue(color), alpha(color));
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X", red(color), green(color), blue(color));
    return text;
}

std::optional<QColor> ColorConversions::fromHex(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return hexDigit(c) >= 0; }))
        return std::nullopt;
    std::string digits;
    if (text.size() == 3)
        for (char c : text) digits.append(2, c);
    else if (text.size() == 6 || text.size() == 8)
        digits = text;
    else
        return std::nullopt;
    const auto pair = [&digits](size_t i) { return hexDigit(digits[2 * i]) * 16 + hexDigit(digits[2 * i + 1]); };
    return QColor(pair(0), pair(1), pair(2), digits.size() == 8 ? pair(3) : 255);
}

}  // namespace vd
