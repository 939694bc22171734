// The tokens of SVG path data: command letters and numbers, with arc flags read one
// character at a time.
#pragma once

#include <string_view>
#include <vector>

namespace vd::svg_detail {

struct SvgToken {
    char letter = 0;  // 0 for a number
    double number = 0;

    bool isLetter() const { return letter != 0; }
};

// The tokens up to the first character that cannot continue the data.
std::vector<SvgToken> tokenizeSvgPath(std::string_view text);

}  // namespace vd::svg_detail
