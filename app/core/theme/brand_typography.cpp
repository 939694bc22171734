/*
 * Cuts text at each brand word, scanning left to right, so that the span texts joined in order
 * give back the input.
 */
#include "core/theme/brand_typography.h"

namespace vd {

ThemeTextStyle brandStyleFrom(ThemeTextStyle style) {
    style.fontFamily = std::string(kCalSansFamily);
    return style;
}

std::vector<StyledSpan> brandSpans(std::string_view text, const ThemeTextStyle& style) {
    std::vector<StyledSpan> spans;
    const ThemeTextStyle brand = brandStyleFrom(style);
    std::size_t from = 0;
    for (std::size_t hit = text.find(kBrandWord); hit != std::string_view::npos; hit = text.find(kBrandWord, from)) {
        if (hit > from) spans.push_back({std::string(text.substr(from, hit - from)), style});
        spans.push_back({std::string(kBrandWord), brand});
        from = hit + kBrandWord.size();
    }
    // The rest after the last hit. "Tessaryn" alone ends with its one brand span, while an empty
    // text still yields a span.
    if (from < text.size() || spans.empty()) spans.push_back({std::string(text.substr(from)), style});
    return spans;
}

}  // namespace vd
