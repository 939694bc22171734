// The application's global error hooks: failures nobody handled, the toolkit's critical
// messages and a terminating exception are reported as errors to analytics (when it is on)
// and still reach whatever handled them before.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vd {

class ProviderContainer;

// The toolkit's keyboard-state assertions: neither reported nor passed on.
bool isIgnoredFrameworkError(std::string_view text);

// container must outlive the process's last report (start-up's container does).
void installErrorHooks(ProviderContainer& container);

// Reports a fatal error and waits until it has been sent, at most cap: the process ends right
// after, and a report queued for later would never go. Any thread.
void reportFatalError(std::string type, std::string message, std::chrono::milliseconds cap);

}  // namespace vd
