// The undo history's published state, the stacks a session stores, and their entries.
#pragma once

#include "commands/history/command.h"
#include "framework/providers/providers.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct HistoryEntry {
    CommandPtr command;
    std::optional<std::string> pageId{};  // the history's current tag when the step was recorded
};

struct HistoryStacks {
    std::vector<HistoryEntry> undo{};  // oldest first
    std::vector<HistoryEntry> redo{};  // the next step to redo last
};

struct HistoryState {
    bool canUndo = false;
    bool canRedo = false;
    int undoCount = 0;
    int redoCount = 0;
    // The undo stack oldest first, then the redo stack from the next step to redo.
    std::vector<std::string> labels{};
    std::vector<std::optional<std::string>> pageIds{};
    int position = 0;  // always undoCount
    bool historyTrimmed = false;

    bool operator==(const HistoryState& other) const = default;
    // Every field but historyTrimmed.
    size_t hash() const;
};

class HistoryNotifier : public Notifier<HistoryState> {
  public:
    HistoryState build(Ref&) override { return {}; }
    void sync(HistoryState next) { setState(std::move(next)); }
};

// The editor history's state.
extern const NotifierProvider<HistoryNotifier> historyStateProvider;

}  // namespace vd
