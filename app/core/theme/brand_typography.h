// Sets the codebase word in its own typeface inside running text.
#pragma once

#include "core/theme/text_style.h"

#include <string>
#include <string_view>
#include <vector>

namespace vd {

inline constexpr std::string_view kCalSansFamily = "CalSans";
inline constexpr std::string_view kBrandWord = "Tessaryn";

struct StyledSpan {
    std::string text;
    ThemeTextStyle style;

    bool operator==(const StyledSpan&) const = default;
};

ThemeTextStyle brandStyleFrom(ThemeTextStyle style);

// Every case-sensitive occurrence of the brand word becomes its own span in the brand style;
// the text between keeps style. An empty text gives one empty plain span.
std::vector<StyledSpan> brandSpans(std::string_view text, const ThemeTextStyle& style);

}  // namespace vd
