/*
 * Builds the index entry first and then the picture entries, using placeOf to find an earlier
 * entry of the same name.
 */
#include "services/studio/ai_results_codec.h"

#include "services/studio/plain_entry_name.h"

#include <nlohmann/json.hpp>

#include <map>

namespace vd {

std::optional<std::vector<ArchiveEntry>> encodeAiResults(const DocumentAiResults& results) {
    if (results.isEmpty()) return std::nullopt;
    Json items = Json::array();
    for (const AiResult& item : results.items) items.push_back(item.toIndexJson());
    Json index = Json::object();
    index["version"] = 1;
    index["items"] = std::move(items);

    std::vector<ArchiveEntry> entries;
    // A prompt may hold invalid UTF-8, on which dump would throw by default; replace substitutes
    // the bad bytes instead.
    entries.push_back(
        {"ai_results.json", index.dump(-1, ' ', false, Json::error_handler_t::replace), ArchiveCompression::byContent});
    std::map<std::string, size_t, std::less<>> placeOf;
    for (const AiResult& item : results.items) {
        // The hash becomes part of an entry name, so one that is not plain gets no picture entry.
        if (!isPlainEntryName(item.sha)) continue;
        std::string name = "ai_results/";
        name.append(item.sha).append(".").append(item.extension());
        if (auto found = placeOf.find(name); found != placeOf.end()) {
            entries[found->second].bytes = item.bytes;
            continue;
        }
        // The size before the push is the new entry's position: the first picture gets 1, after
        // the index at 0.
        placeOf.emplace(name, entries.size());
        entries.push_back({std::move(name), item.bytes, ArchiveCompression::stored});
    }
    return entries;
}

}  // namespace vd
