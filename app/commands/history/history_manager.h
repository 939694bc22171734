// Executes commands and keeps their undo and redo stacks: tags each step with the page that was
// current, refuses edits during a design run or on a locked page, trims by steps per page and
// by a memory budget, and disposes every command it drops exactly once.
#pragma once

#include "commands/history/command.h"
#include "commands/history/command_context.h"
#include "commands/history/design_run_refusal.h"
#include "commands/history/history_state.h"
#include "layers/document_records/page_lock.h"

#include <QSizeF>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace vd {

struct HistoryHooks {
    std::function<void()> onChanged;
    // Called with no remap information after a step that changed the canvas size.
    std::function<void()> onCanvasSizeChanged;
    std::function<void()> beforeExecute;
    std::function<void()> beforeUndoRedo;
    std::function<void(const Command& command)> onExecuted;
    // None counts as PageLock::none.
    std::function<std::optional<PageLock>(const std::optional<std::string>& tag)> pageLockFor;
    std::function<void(const std::string& message)> onRefused;
    std::function<std::optional<std::string>()> currentTag;
    std::function<void(const std::string& pageId)> focusPage;
};

// None for none; the refusal text of the other locks.
std::optional<std::string> pageLockRefusalFor(PageLock lock);

class HistoryManager {
  public:
    static constexpr int kMaxStepsPerPage = 200;
    static constexpr int64_t kMaxRetainedBytes = 805306368;  // 768 MiB over both stacks

    explicit HistoryManager(HistoryNotifier& notifier) : _notifier(notifier) {}
    HistoryManager(const HistoryManager&) = delete;
    HistoryManager& operator=(const HistoryManager&) = delete;

    HistoryHooks hooks;

    // An exception from the command disposes it and reaches the caller; nothing is recorded.
    void execute(CommandPtr command, const CommandContext& context);
    // An exception from the command's undo (or execute in redo) disposes it, republishes the
    // state without the step and reaches the caller.
    void undo(const CommandContext& context);
    void redo(const CommandContext& context);

    HistoryStacks exportStacks() const { return {_undo, _redo}; }
    // Replaces the live stacks and publishes without onChanged or trimming; disposes nothing.
    void importStacks(const HistoryStacks& stacks);
    // Disposes the commands of the undo list, then of the redo list.
    static void disposeStacks(const HistoryStacks& stacks);

    const std::vector<HistoryEntry>& undoStack() const { return _undo; }
    const std::vector<HistoryEntry>& redoStack() const { return _redo; }

  private:
    std::optional<std::string> currentTag() const;
    std::optional<std::string> bucketOf(const HistoryEntry& entry, const std::optional<std::string>& tag) const;
    bool refusedByDesignRun();
    std::optional<QSizeF> canvasSizeOf(const CommandContext& context) const;
    void checkCanvasSize(const std::optional<QSizeF>& before, const CommandContext& context);
    void step(const CommandContext& context, bool isUndo);
    void trim();
    void publish();
    void syncState();

    HistoryNotifier& _notifier;
    std::vector<HistoryEntry> _undo;
    std::vector<HistoryEntry> _redo;
    std::set<std::optional<std::string>> _trimmedBuckets;
};

}  // namespace vd
