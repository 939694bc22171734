// One undo history of Showcase edits per open document session, apart from the editor history
// of that session: undo in the Showcase never reaches a design edit, nor editor undo a Showcase
// edit. All of them publish to one shared state, which the menus watch for Undo and Redo.
#pragma once

#include "commands/history/command_context.h"
#include "commands/history/history_manager.h"
#include "commands/history/history_state.h"
#include "framework/providers/providers.h"
#include "services/showcase/timeline/showcase_timeline.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class ShowcaseHistories {
  public:
    using Factory = std::function<std::unique_ptr<HistoryManager>()>;

    // publishEmpty tells the shared state that a dropped history has nothing to undo or redo
    // (its trimmed-steps mark goes with it).
    explicit ShowcaseHistories(Factory factory, std::function<void()> publishEmpty = {})
        : _factory(std::move(factory)), _publishEmpty(std::move(publishEmpty)) {}
    ShowcaseHistories(const ShowcaseHistories&) = delete;
    ShowcaseHistories& operator=(const ShowcaseHistories&) = delete;

    // The session's history, made empty on first use; the same one on every later call.
    HistoryManager& forSession(const std::string& sessionId);
    // Drops the history of every session not in `ids`: releases its commands without marking
    // the project dirty and publishes its now empty state.
    void retainOnly(const std::vector<std::string>& ids);

    bool contains(const std::string& sessionId) const;
    size_t size() const { return _table.size(); }

  private:
    Factory _factory;
    std::function<void()> _publishEmpty;
    std::vector<std::pair<std::string, std::unique_ptr<HistoryManager>>> _table;  // insertion order
};

// The state every Showcase history publishes to: the one that last changed.
extern const NotifierProvider<HistoryNotifier> showcaseHistoryStateProvider;
// Follows the session list: the histories of closed sessions are dropped.
extern const Provider<std::shared_ptr<ShowcaseHistories>> showcaseHistoriesProvider;

// Commits one Showcase edit as one step: nothing when there is no Showcase or the edit leaves the
// timeline as it was. True when a step was added.
bool commitShowcaseEdit(HistoryManager& history, const CommandContext& context,
                        const std::optional<ShowcaseTimeline>& current, const ShowcaseTimeline& next,
                        const std::string& label);

}  // namespace vd
