// The application's global error hooks: failures nobody handled, the toolkit's critical
// messages and a terminating exception are reported as errors to analytics (when it is on)
// and still reach whatever handled them before. A fatal error is kept on disk as the process
// ends and sent at the next start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vd {

class ProviderContainer;

// The toolkit's keyboard-state assertions: neither reported nor passed on.
bool isIgnoredFrameworkError(std::string_view text);

// container must outlive the process's last report (start-up's container does). Fatal reports are
// kept in the application data folder as it is now.
void installErrorHooks(ProviderContainer& container);

// Keeps a fatal error for the next start to send: the process ends right after, and sending it
// now would mean running the event loop (timers, sockets, the agent's requests) on a state that
// is already broken. Writes one small file and nothing else; any thread.
void reportFatalError(std::string type, std::string message);

// Sends the fatal error a previous run kept, as a fatal report, and forgets it. Call once the
// hooks are installed.
void sendKeptFatalReport();

// Where the kept report lives in a data folder.
std::filesystem::path keptFatalReportPath(const std::filesystem::path& dataFolder);

}  // namespace vd
