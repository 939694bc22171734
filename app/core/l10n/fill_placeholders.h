// Fills "%@" and "%n$@" placeholders of a looked-up text with its arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// "%n$@" takes argument n - 1; each "%@" takes the next argument of its own counter. With no
// arguments, and for an index outside the arguments, a placeholder stays as written.
std::string fillPlaceholders(std::string_view text, const std::vector<std::string>& args);

}  // namespace vd
