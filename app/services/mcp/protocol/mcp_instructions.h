// What the endpoint tells an agent at "initialize" about driving the application.
#pragma once

#include <string>

namespace vd {

const std::string& mcpInstructions();

}  // namespace vd
