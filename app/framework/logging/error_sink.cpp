/*
 * Offers each failure to one process-wide hook and writes a warning line when there is no hook, or
 * when it declines or throws.
 */
#include "framework/logging/error_sink.h"

#include "framework/logging/log.h"
#include "framework/threads/mutex.h"

namespace vd {

namespace {

struct HookSlot {
    Mutex mutex;
    ErrorHook hook GUARDED_BY(mutex);
};

// Built on first use, so a report made during static initialization finds a ready slot.
HookSlot& slot() {
    static HookSlot instance;
    return instance;
}

// Returns a copy, which stays callable after setHook replaces the stored one.
ErrorHook currentHook() {
    HookSlot& s = slot();
    MutexLock lock(s.mutex);
    return s.hook;
}

}  // namespace

void ErrorSink::report(const ErrorReport& report) {
    // Called outside the lock, so a hook may report again or install another hook.
    if (ErrorHook hook = currentHook()) {
        try {
            if (hook(report)) return;
        } catch (...) {
            // Logged directly, since reporting it here would call the failing hook again.
            logWarning("ErrorSink", failureText("The error hook failed", std::current_exception()));
        }
    }
    logWarning(report.tag, report.message);
}

void ErrorSink::report(ErrorOrigin origin, std::string tag, std::string_view fixedMessage, std::exception_ptr error) {
    report(ErrorReport{origin, std::move(tag), failureText(fixedMessage, error), error});
}

ErrorHook ErrorSink::setHook(ErrorHook hook) {
    HookSlot& s = slot();
    MutexLock lock(s.mutex);
    return std::exchange(s.hook, std::move(hook));
}

}  // namespace vd
