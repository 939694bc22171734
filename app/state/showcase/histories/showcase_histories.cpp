/*
 * Maps session ids to undo histories and drops rows when the list of open sessions changes. The
 * provider wires the parts together: its factory gives each new history a hook that marks the
 * project dirty, and its listener passes every new id list to retainOnly. commitShowcaseEdit is
 * separate from the table and runs an edit as one command on whichever history it is given.
 */
#include "state/showcase/histories/showcase_histories.h"

#include "commands/showcase/set_showcase_timeline_command.h"
#include "state/showcase/histories/showcase_history_seams.h"

#include <algorithm>

namespace vd {

HistoryManager& ShowcaseHistories::forSession(const std::string& sessionId) {
    for (auto& [id, history] : _table)
        if (id == sessionId) return *history;
    // Each history sits behind a unique_ptr, so a reference handed out earlier stays good when the
    // table grows. It ends when retainOnly drops the session.
    _table.emplace_back(sessionId, _factory());
    return *_table.back().second;
}

bool ShowcaseHistories::contains(const std::string& sessionId) const {
    return std::any_of(_table.begin(), _table.end(), [&](const auto& row) { return row.first == sessionId; });
}

void ShowcaseHistories::retainOnly(const std::vector<std::string>& ids) {
    // Collected first, so the table is never changed while it is walked.
    std::vector<std::string> gone;
    for (const auto& row : _table)
        if (std::find(ids.begin(), ids.end(), row.first) == ids.end()) gone.push_back(row.first);
    for (const std::string& id : gone) {
        const auto at = std::find_if(_table.begin(), _table.end(), [&](const auto& row) { return row.first == id; });
        // Ownership leaves the row before the erase, so the history lives on while its stacks are
        // released.
        std::unique_ptr<HistoryManager> history = std::move(at->second);
        _table.erase(at);
        // The hook goes first, before the stacks are touched, so that emptying them cannot reach
        // the dirty marker.
        history->hooks.onChanged = nullptr;
        HistoryManager::disposeStacks(history->exportStacks());
        history->importStacks({});
        if (_publishEmpty) _publishEmpty();
    }
}

const NotifierProvider<HistoryNotifier> showcaseHistoryStateProvider;

const Provider<std::shared_ptr<ShowcaseHistories>> showcaseHistoriesProvider([](Ref& ref) {
    ProviderContainer& container = ref.container();
    HistoryNotifier& published = ref.notifier(showcaseHistoryStateProvider);
    auto histories = std::make_shared<ShowcaseHistories>(
        [&container, &published] {
            auto history = std::make_unique<HistoryManager>(published);
            // Read at each change: the project may have been replaced since the history was made.
            history->hooks.onChanged = [&container] {
                if (const ProjectDirtyMarker& mark = container.read(projectDirtyMarkerProvider)) mark();
            };
            return history;
        },
        [&published] { published.sync(HistoryState{}); });
    // The listener holds only a weak pointer, so it does not keep the histories alive and does
    // nothing once they are gone.
    std::weak_ptr<ShowcaseHistories> weak = histories;
    ref.listen(openDocumentSessionIdsProvider,
               [weak](const std::vector<std::string>&, const std::vector<std::string>& ids) {
                   if (auto alive = weak.lock()) alive->retainOnly(ids);
               });
    return histories;
});

bool commitShowcaseEdit(HistoryManager& history, const CommandContext& context,
                        const std::optional<ShowcaseTimeline>& current, const ShowcaseTimeline& next,
                        const std::string& label) {
    if (!current || *current == next) return false;
    auto command = std::make_shared<SetShowcaseTimelineCommand>(*current, next, label);
    history.execute(command, context);
    // A refused edit (a design run, a locked page) leaves no step behind.
    return !history.undoStack().empty() && history.undoStack().back().command == command;
}

}  // namespace vd
