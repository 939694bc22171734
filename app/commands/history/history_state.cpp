/*
 * Defines the history state's provider and folds the state's fields into one hash in a fixed
 * order.
 */
#include "commands/history/history_state.h"

#include "framework/values/hash_combine.h"

namespace vd {

const NotifierProvider<HistoryNotifier> historyStateProvider;

size_t HistoryState::hash() const {
    size_t seed = canUndo;
    seed = hashCombine(seed, canRedo);
    seed = hashCombine(seed, std::hash<int>{}(undoCount));
    seed = hashCombine(seed, std::hash<int>{}(redoCount));
    for (const auto& label : labels) seed = hashCombine(seed, std::hash<std::string>{}(label));
    // A missing page adds 0 and a present one its hash plus 1, which keeps the two apart.
    for (const auto& page : pageIds) seed = hashCombine(seed, page ? std::hash<std::string>{}(*page) + 1 : 0);
    return hashCombine(seed, std::hash<int>{}(position));
}

}  // namespace vd
