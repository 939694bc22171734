// The nine slots a history manager calls around execute, undo and redo.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vd {

enum class PageLock { none, content, all };

// A change of the canvas that the compare view's before images follow.
struct CanvasRemap {
    bool wholeSession = false;
    std::array<double, 16> transform{};
};

// A command as the hooks see it: the name of its type.
struct HistoryCommandInfo {
    std::string analyticsName;
};

struct HistoryHooks {
    std::function<void()> onAfterSync;
    std::function<void(const std::optional<CanvasRemap>&)> onCanvasRemap;
    std::function<void()> onBeforeExecute;
    std::function<void()> onBeforeUndo;
    std::function<void(const HistoryCommandInfo&)> onExecuted;
    std::function<std::optional<PageLock>(const std::string& pageId)> pageLockFor;
    std::function<void(const std::string& message)> onRefused;
    std::function<std::optional<std::string>()> currentPageTag;
    std::function<void(const std::string& pageId)> focusPage;
};

// The history manager's side of the hooks.
class HookableHistory {
  public:
    virtual ~HookableHistory() = default;
    virtual void installHooks(HistoryHooks hooks) = 0;
};

}  // namespace vd
