/*
 * Sends failures through logFailure and ErrorSink::report and compares what an installed hook
 * receives with the lines LogCapture collects. The hook runs first: true means handled and
 * suppresses the line, false lets it be written. The hook is shared state, so each test installs
 * its own through a guard that puts the former one back.
 */
#include "framework/logging/error_sink.h"
#include "framework/logging/log.h"
#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

// Restores the hook a test replaced.
struct HookGuard {
    ErrorHook previous;
    // setHook hands back the hook it replaces. Guards in one scope are destroyed in reverse order,
    // so nested ones unwind correctly.
    explicit HookGuard(ErrorHook hook) : previous(ErrorSink::setHook(std::move(hook))) {}
    ~HookGuard() { ErrorSink::setHook(previous); }
};

std::exception_ptr failure(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
}

TEST(ErrorSink, LogFailureArrivesAsOneLineAndReachesTheHook) {
    LogCapture log;
    std::vector<ErrorReport> seen;
    HookGuard guard([&](const ErrorReport& report) {
        seen.push_back(report);
        return false;
    });
    logFailure("WindowStateService", "failed to persist window state", failure("disk full"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"WindowStateService: failed to persist window state: disk full"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].origin, ErrorOrigin::Logged);
    // The report's message joins the context and the exception's text; the source name appears
    // only in the logged line.
    EXPECT_EQ(seen[0].message, "failed to persist window state: disk full");
    EXPECT_TRUE(seen[0].error);
}

TEST(ErrorSink, AHookThatHandlesAReportSuppressesTheLineAndCanPassOnToThePreviousHook) {
    LogCapture log;
    std::vector<std::string> reported;
    HookGuard first([&](const ErrorReport& report) {
        reported.push_back(report.message);
        return true;
    });
    // Like the application's framework-error hook: filter, then hand on to the hook before it.
    auto previous = std::make_shared<ErrorHook>();
    // The earlier hook is known only after this one is installed, so the lambda holds a shared
    // pointer that is filled in just afterwards. Until then it is empty and the lambda returns
    // false.
    HookGuard second([previous](const ErrorReport& report) {
        if (report.message.find("_pressedKeys") != std::string::npos) return true;
        return *previous ? (*previous)(report) : false;
    });
    *previous = second.previous;

    // The filter swallows this report, so it never reaches the first hook. The next one passes
    // through and is handled there, which leaves the log empty.
    ErrorSink::report(ErrorOrigin::Listener, "[ui]", "assertion", failure("_pressedKeys.containsKey"));
    ErrorSink::report(ErrorOrigin::Listener, "[ui]", "build failed", failure("bad state"));
    EXPECT_EQ(reported, (std::vector<std::string>{"build failed: bad state"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST(ErrorSink, AThrowingHookIsLoggedAndTheReportStillWritten) {
    LogCapture log;
    HookGuard guard([](const ErrorReport&) -> bool { throw std::runtime_error("hook broke"); });
    ErrorSink::report(ErrorOrigin::DetachedTask, "Task", "Uncaught error in a detached task", failure("boom"));
    // An exception from the hook counts as not handled: its own failure is logged first, then the
    // original report.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ErrorSink: The error hook failed: hook broke",
                                                     "Task: Uncaught error in a detached task: boom"}));
}

}  // namespace
}  // namespace vd
