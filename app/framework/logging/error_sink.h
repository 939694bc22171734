// The one place where failures that nobody else handles arrive: exceptions that escape a
// detached task or a listener, and failures logged with logFailure. Each report is written as
// one log line unless the installed hook says it handled it; the application's global error
// hooks install here.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace vd {

enum class ErrorOrigin {
    Logged,        // caught and logged by the code that failed (logFailure)
    Listener,      // thrown by a listener of a notifier or provider; the others were still told
    DetachedTask,  // escaped a task that nobody awaits
};

struct ErrorReport {
    ErrorOrigin origin = ErrorOrigin::Logged;
    std::string tag;
    std::string message;       // "fixed message: exception text"
    std::exception_ptr error;  // may be empty when only the text was at hand
};

// Returns true when it handled the report, false to have the default log line written.
using ErrorHook = std::function<bool(const ErrorReport&)>;

class ErrorSink {
  public:
    // Safe from any thread; the hook runs on the reporting thread.
    static void report(const ErrorReport& report);
    static void report(ErrorOrigin origin, std::string tag, std::string_view fixedMessage, std::exception_ptr error);

    // Installs hook and returns the one it replaces, so a new hook can pass reports on.
    static ErrorHook setHook(ErrorHook hook);
};

}  // namespace vd
