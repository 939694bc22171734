// Answers the platform's requests to end the application (quit, logout): while the window is
// open the request goes to the window's close flow and the exit is refused; once the close was
// approved the before-exit work runs and the exit goes ahead.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vd {

enum class AppExitAnswer { exit, cancel };

class AppExitGate {
  public:
    using Callback = std::function<void()>;

    // owner tells one close flow from another, so a stale owner cannot detach a newer flow.
    static void attachCloseFlow(const void* owner, Callback flow);
    static void detachCloseFlow(const void* owner);
    static bool hasCloseFlow();

    // Adds work to run just before the process exits, once per key.
    static void beforeExit(const std::string& key, Callback work);

    static void approveExit() { state().exitApproved = true; }
    static bool exitApproved() { return state().exitApproved; }

    static AppExitAnswer handleExitRequest();

    // Connects the session manager's quit request to handleExitRequest (once per process).
    static void install();

    static void resetForTesting();

  private:
    struct State {
        std::vector<std::pair<std::string, Callback>> beforeExit;
        const void* owner = nullptr;
        Callback closeFlow;
        bool exitApproved = false;
        bool installed = false;
    };
    static State& state();
};

}  // namespace vd
