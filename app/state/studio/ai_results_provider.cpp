/*
 * Maintains per-document lists of AI results, with a reserved entry for results that have no
 * document yet. New results pass through add, which removes duplicates, publishes the list and
 * marks the document dirty. Adopting moves the reserved entry through that same path.
 */
#include "state/studio/ai_results_provider.h"

#include "state/studio/studio_session_hooks.h"

#include <unordered_set>

namespace vd {

std::vector<AiResult> AiResultsNotifier::ofSource(const std::string& id) const {
    std::vector<AiResult> out;
    for (const AiResult& item : of(id).items)
        if (item.source == AiResultSource::appIcon) out.push_back(item);
    return out;
}

void AiResultsNotifier::add(const std::string& id, const std::vector<AiResult>& results) {
    if (results.empty()) return;
    const DocumentAiResults& current = of(id);
    std::unordered_set<std::string> seen;
    for (const AiResult& item : current.items) seen.insert(item.id);
    DocumentAiResults next;
    for (const AiResult& item : results)
        if (seen.insert(item.id).second) next.items.push_back(item);
    if (next.items.empty()) return;
    next.items.insert(next.items.end(), current.items.begin(), current.items.end());
    put(id, std::move(next));
    // Unfiled results belong to no document, so there is none to mark.
    if (id != kUnfiledSession) ref().read(sessionDirtyMarkerProvider)(id);
}

void AiResultsNotifier::adoptUnfiled(const std::string& id) {
    if (id == kUnfiledSession) return;
    auto unfiled = state().find(kUnfiledSession);
    if (unfiled == state().end() || unfiled->second.isEmpty()) return;
    // Copied before the entry is dropped, because the iterator refers into the map.
    const std::vector<AiResult> waiting = unfiled->second.items;
    drop(kUnfiledSession);
    add(id, waiting);
}

void AiResultsNotifier::clearAll() {
    DocumentMap<DocumentAiResults> next;
    if (auto unfiled = state().find(kUnfiledSession); unfiled != state().end()) next.insert(*unfiled);
    // Equal sizes mean there was nothing besides the unfiled entry, so nothing is published.
    if (next.size() != state().size()) setState(std::move(next));
}

const NotifierProvider<AiResultsNotifier> aiResultsProvider;

}  // namespace vd
