// The application's global error hooks: failures nobody handled, the toolkit's critical
// messages and a terminating exception are reported as errors to analytics (when it is on)
// and still reach whatever handled them before.
#pragma once

#include <string_view>

namespace vd {

class ProviderContainer;

// The toolkit's keyboard-state assertions: neither reported nor passed on.
bool isIgnoredFrameworkError(std::string_view text);

// container must outlive the process's last report (start-up's container does).
void installErrorHooks(ProviderContainer& container);

}  // namespace vd
