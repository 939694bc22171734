// The lock an AI design run holds on the undo history, and the scope that marks the run's own
// writes so that they pass it.
#pragma once

#include "framework/async/async_context.h"
#include "framework/notify/change_notifier.h"

#include <QString>

#include <optional>

namespace vd {

// "AI is designing this page - wait or press Cancel." in the current language.
QString designRunLockMessage();

class DesignRunLock : public ChangeNotifier {
  public:
    static DesignRunLock& instance();

    bool running() const { return _running; }
    void setRunning(bool running);

    // The text that refuses an undo step, or none: none while no run holds the lock and for the
    // run's own writes.
    std::optional<QString> refusal() const;
    // The code running now writes for the design agent: it runs inside a DesignAgentWriteScope,
    // or in a task started inside one (also after that task's awaits).
    static bool isAgentWrite();

  private:
    friend class DesignAgentWriteScope;
    static const AsyncSlot<bool>& agentWriteSlot();

    bool _running = false;
};

// Marks the writes of the design agent for its lifetime on this thread; tasks started inside
// keep the mark across their awaits, as runInEnglish keeps its language.
class DesignAgentWriteScope {
  public:
    DesignAgentWriteScope() : _scope(DesignRunLock::agentWriteSlot(), true) {}

  private:
    AsyncScope<bool> _scope;
};

}  // namespace vd
