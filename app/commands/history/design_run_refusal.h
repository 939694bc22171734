// The design-run lock as the history sees it: a message while an AI design run holds the
// document, else none. The AppIcon studio installs the source; until then nothing is refused.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vd {

using DesignRunRefusalSource = std::function<std::optional<std::string>()>;

void setDesignRunRefusalSource(DesignRunRefusalSource source);
std::optional<std::string> designRunRefusal();

}  // namespace vd
