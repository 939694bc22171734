/*
 * Runs each edit through the refusal checks, then records it, trims and publishes; undo and redo
 * share one path that moves a step between the two stacks. A command leaves the history through
 * dispose(), whether it was refused, threw, was trimmed or was cut off by a new edit. The current
 * tag is asked for anew at each use, because hooks and commands may change the page. Listeners
 * hear of a step only once the stacks are settled: state first, then onChanged, then the canvas
 * size.
 */
#include "commands/history/history_manager.h"

#include "state/documents/document/editor_document_notifier.h"

#include <map>

namespace vd {

std::optional<std::string> pageLockRefusalFor(PageLock lock) {
    switch (lock) {
        case PageLock::content:
            return "Only images can be replaced on this page";
        case PageLock::all:
            return "Page is locked - unlock it to edit";
        case PageLock::none:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> HistoryManager::currentTag() const {
    return hooks.currentTag ? hooks.currentTag() : std::nullopt;
}

// A step recorded without a page counts towards the page that is current now, so its bucket can
// change between calls.
std::optional<std::string> HistoryManager::bucketOf(const HistoryEntry& entry,
                                                    const std::optional<std::string>& tag) const {
    return entry.pageId ? entry.pageId : tag;
}

bool HistoryManager::refusedByDesignRun() {
    const auto message = designRunRefusal();
    if (!message) return false;
    if (hooks.onRefused) hooks.onRefused(*message);
    return true;
}

// None when nobody listens or there is no document, which also turns the later checkCanvasSize()
// into a no-op.
std::optional<QSizeF> HistoryManager::canvasSizeOf(const CommandContext& context) const {
    if (!hooks.onCanvasSizeChanged || !context.document) return std::nullopt;
    return context.document->state().canvasSize;
}

void HistoryManager::checkCanvasSize(const std::optional<QSizeF>& before, const CommandContext& context) {
    if (!before || !context.document || !hooks.onCanvasSizeChanged) return;
    const QSizeF after = context.document->state().canvasSize;
    // Compares the sides exactly, since QSizeF's own comparison is fuzzy and could miss a tiny
    // change.
    if (after.width() != before->width() || after.height() != before->height()) hooks.onCanvasSizeChanged();
}

void HistoryManager::execute(CommandPtr command, const CommandContext& context) {
    if (refusedByDesignRun()) {
        command->dispose();
        return;
    }
    if (const auto tag = currentTag()) {
        const PageLock lock = hooks.pageLockFor ? hooks.pageLockFor(tag).value_or(PageLock::none) : PageLock::none;
        if (const auto message = pageLockRefusalFor(lock)) {
            command->dispose();
            if (hooks.onRefused) hooks.onRefused(*message);
            return;
        }
    }
    if (hooks.beforeExecute) hooks.beforeExecute();
    const auto sizeBefore = canvasSizeOf(context);
    try {
        command->execute(context);
    } catch (...) {
        // The step never entered the history, so the history drops it.
        command->dispose();
        throw;
    }
    // The tag is read again after the command ran: a command that switches pages is filed under
    // the page it ends on.
    _undo.push_back({command, currentTag()});
    trim();
    for (auto& entry : _redo) entry.command->dispose();
    _redo.clear();
    syncState();
    checkCanvasSize(sizeBefore, context);
    if (hooks.onExecuted) hooks.onExecuted(*command);
}

void HistoryManager::undo(const CommandContext& context) {
    step(context, true);
}

void HistoryManager::redo(const CommandContext& context) {
    step(context, false);
}

void HistoryManager::step(const CommandContext& context, bool isUndo) {
    if (refusedByDesignRun()) return;
    if (hooks.beforeUndoRedo) hooks.beforeUndoRedo();
    auto& from = isUndo ? _undo : _redo;
    auto& to = isUndo ? _redo : _undo;
    // Tested after beforeUndoRedo, so a step which that hook records can still be undone by this
    // very call.
    if (from.empty()) return;
    const auto pageId = from.back().pageId;
    if (pageId && pageId != currentTag() && hooks.focusPage) hooks.focusPage(*pageId);
    // Measured after focusPage, so that two pages of different size don't pass for a step that
    // resized the canvas.
    const auto sizeBefore = canvasSizeOf(context);
    HistoryEntry entry = std::move(from.back());
    from.pop_back();
    try {
        if (isUndo)
            entry.command->undo(context);
        else
            entry.command->execute(context);
    } catch (...) {
        // The step has left both stacks: release it and show the history as it now is,
        // so menus never offer a step that no longer exists.
        entry.command->dispose();
        syncState();
        throw;
    }
    to.push_back(std::move(entry));
    trim();
    syncState();
    checkCanvasSize(sizeBefore, context);
}

// Cuts each bucket to its step limit, then drops undo steps and lastly redo steps until the bytes
// fit the budget.
void HistoryManager::trim() {
    const auto tag = currentTag();
    std::map<std::optional<std::string>, int> counts;
    for (const auto& entry : _undo) ++counts[bucketOf(entry, tag)];
    // Walks from the oldest step, and moves on only when nothing was erased. With 203 steps on one
    // page the counts 203, 202 and 201 exceed 200, so the three oldest go and the rest stay.
    for (size_t i = 0; i < _undo.size();) {
        const auto bucket = bucketOf(_undo[i], tag);
        int& count = counts[bucket];
        if (count > kMaxStepsPerPage) {
            CommandPtr command = _undo[i].command;
            _undo.erase(_undo.begin() + static_cast<std::ptrdiff_t>(i));
            --count;
            _trimmedBuckets.insert(bucket);
            command->dispose();
        } else {
            ++i;
        }
    }

    int64_t total = 0;
    for (const auto& entry : _undo) total += entry.command->retainedBytes();
    for (const auto& entry : _redo) total += entry.command->retainedBytes();

    while (total > kMaxRetainedBytes) {
        std::map<std::optional<std::string>, size_t> newest;
        // Rebuilt in each round because an erase shifts the indices. The newest step of every
        // bucket is spared: for pages A, A, B the first A goes, then no victim is left and the
        // loop ends, even if still over budget.
        for (size_t i = 0; i < _undo.size(); ++i) newest[bucketOf(_undo[i], tag)] = i;
        size_t victim = _undo.size();
        for (size_t i = 0; i < _undo.size(); ++i) {
            if (newest[bucketOf(_undo[i], tag)] != i) {
                victim = i;
                break;
            }
        }
        if (victim == _undo.size()) break;
        HistoryEntry entry = _undo[victim];
        _undo.erase(_undo.begin() + static_cast<std::ptrdiff_t>(victim));
        _trimmedBuckets.insert(bucketOf(entry, tag));
        // Read before dispose(), so that the amount taken off matches what the command reported
        // when the total was summed.
        total -= entry.command->retainedBytes();
        entry.command->dispose();
    }
    // The front is the step furthest from being redone, so the next redo goes last; unlike undo,
    // this stack may be emptied.
    while (total > kMaxRetainedBytes && !_redo.empty()) {
        HistoryEntry entry = _redo.front();
        _redo.erase(_redo.begin());
        total -= entry.command->retainedBytes();
        entry.command->dispose();
    }
}

void HistoryManager::publish() {
    HistoryState next;
    next.canUndo = !_undo.empty();
    next.canRedo = !_redo.empty();
    next.undoCount = static_cast<int>(_undo.size());
    next.redoCount = static_cast<int>(_redo.size());
    for (const auto& entry : _undo) {
        next.labels.push_back(entry.command->label());
        next.pageIds.push_back(entry.pageId);
    }
    // Redo is stored with its next step last, so it is read backwards: undo [A, B] and redo [D, C]
    // publish A, B, C, D with position 2.
    for (auto it = _redo.rbegin(); it != _redo.rend(); ++it) {
        next.labels.push_back(it->command->label());
        next.pageIds.push_back(it->pageId);
    }
    next.position = next.undoCount;
    next.historyTrimmed = _trimmedBuckets.count(currentTag()) > 0;
    _notifier.sync(std::move(next));
}

void HistoryManager::syncState() {
    publish();
    if (hooks.onChanged) hooks.onChanged();
}

// The replaced lists are let go undisposed, so a caller that still needs their commands must
// export them first.
void HistoryManager::importStacks(const HistoryStacks& stacks) {
    _undo = stacks.undo;
    _redo = stacks.redo;
    publish();
}

// Exported stacks share their commands with the live ones; disposing them while they are still
// installed would leave dead steps there.
void HistoryManager::disposeStacks(const HistoryStacks& stacks) {
    for (const auto& entry : stacks.undo) entry.command->dispose();
    for (const auto& entry : stacks.redo) entry.command->dispose();
}

}  // namespace vd
