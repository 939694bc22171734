#include "core/geometry/svg_path_tokens.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vd::svg_detail {
namespace {

bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

class NumberScanner {
  public:
    NumberScanner(std::string_view text, size_t start) : _text(text), _pos(start) {}

    // The number starting at the scanner's position and the position after it, or none.
    std::optional<double> scan(size_t& end) {
        const size_t start = _pos;
        if (peekIs('+') || peekIs('-')) ++_pos;
        const size_t intDigits = skipDigits();
        size_t fracDigits = 0;
        if (peekIs('.')) {
            ++_pos;
            fracDigits = skipDigits();
        }
        if (intDigits + fracDigits == 0) return std::nullopt;
        bool negativeExponent = false;
        scanExponent(negativeExponent);
        end = _pos;
        return toDouble(_text.substr(start, _pos - start), negativeExponent);
    }

  private:
    bool peekIs(char c) const { return _pos < _text.size() && _text[_pos] == c; }

    size_t skipDigits() {
        const size_t start = _pos;
        while (_pos < _text.size() && isDigit(_text[_pos])) ++_pos;
        return _pos - start;
    }

    // An exponent counts only with at least one digit; otherwise the 'e' is left unread.
    void scanExponent(bool& negative) {
        if (!peekIs('e') && !peekIs('E')) return;
        size_t probe = _pos + 1;
        bool minus = false;
        if (probe < _text.size() && (_text[probe] == '+' || _text[probe] == '-')) {
            minus = _text[probe] == '-';
            ++probe;
        }
        if (probe >= _text.size() || !isDigit(_text[probe])) return;
        _pos = probe;
        skipDigits();
        negative = minus;
    }

    // Underflow reads as zero; overflow (a number that is not finite) is refused.
    static std::optional<double> toDouble(std::string_view chars, bool negativeExponent) {
        const bool minus = !chars.empty() && chars.front() == '-';
        if (!chars.empty() && (chars.front() == '+' || chars.front() == '-')) chars.remove_prefix(1);
        double value = 0;
        const auto [ptr, ec] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
        if (ec == std::errc::result_out_of_range && negativeExponent) return minus ? -0.0 : 0.0;
        if (ec != std::errc() || ptr != chars.data() + chars.size() || !std::isfinite(value)) return std::nullopt;
        return minus ? -value : value;
    }

    std::string_view _text;
    size_t _pos;
};

}  // namespace

std::vector<SvgToken> tokenizeSvgPath(std::string_view text) {
    std::vector<SvgToken> tokens;
    char lastLetter = 0;
    size_t numbersSinceLetter = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (isSeparator(c)) {
            ++pos;
            continue;
        }
        if (isAsciiLetter(c)) {
            tokens.push_back({c, 0});
            lastLetter = c;
            numbersSinceLetter = 0;
            ++pos;
            continue;
        }
        const size_t slot = numbersSinceLetter % 7;
        if ((lastLetter == 'A' || lastLetter == 'a') && (slot == 3 || slot == 4)) {
            if (c != '0' && c != '1') break;
            tokens.push_back({0, c == '1' ? 1.0 : 0.0});
            ++numbersSinceLetter;
            ++pos;
            continue;
        }
        size_t end = pos;
        const std::optional<double> number = NumberScanner(text, pos).scan(end);
        if (!number) break;
        tokens.push_back({0, *number});
        ++numbersSinceLetter;
        pos = end;
    }
    return tokens;
}

}  // namespace vd::svg_detail
