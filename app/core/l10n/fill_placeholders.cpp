#include "core/l10n/fill_placeholders.h"

#include <cstdint>

namespace vd {
namespace {

struct Placeholder {
    std::size_t length = 0;  // 0: no placeholder here
    bool numbered = false;
    int64_t number = 0;  // -1 when too large to be any argument
};

// Above any argument count; a longer number stays as written.
constexpr int64_t kLargestNumber = 1'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A placeholder starting at text[at] (which is '%'), as the pattern %(?:(\d+)\$)?@ matches.
Placeholder placeholderAt(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '@') return {2, false, 0};
    int64_t number = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (number >= 0) {
            number = number * 10 + (text[i] - '0');
            if (number > kLargestNumber) number = -1;
        }
        ++i;
    }
    if (i == at + 1 || i + 1 >= text.size() || text[i] != '$' || text[i + 1] != '@') return {};
    return {i + 2 - at, true, number};
}

}  // namespace

std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args) {
    if (args.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    const auto argCount = static_cast<int64_t>(args.size());
    int64_t nextPlain = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const Placeholder p = text[i] == '%' ? placeholderAt(text, i) : Placeholder{};
        if (p.length == 0) {
            out.push_back(text[i++]);
            continue;
        }
        const int64_t index = p.numbered ? (p.number < 0 ? -1 : p.number - 1) : nextPlain++;
        if (index >= 0 && index < argCount)
            out += args[static_cast<std::size_t>(index)];
        else
            out += text.substr(i, p.length);
        i += p.length;
    }
    return out;
}

}  // namespace vd
