// Connector texts name the application with its codebase word; the user sees the product name.
#pragma once

#include <string>

namespace vd {

std::string mcpAppCopy(const std::string& text);

}  // namespace vd
