// The AI results of every open document, and of none yet: results filed under kUnfiledSession
// wait for the next document session that opens.
#pragma once

#include "services/studio/ai_result.h"
#include "state/studio/document_map_notifier.h"

#include <string>
#include <vector>

namespace vd {

class AiResultsNotifier : public DocumentMapNotifier<DocumentAiResults> {
  public:
    static constexpr const char* kUnfiledSession = "__unfiled__";

    const DocumentAiResults& of(const std::string& id) const { return entryOr(id, DocumentAiResults::empty()); }
    // The document's AppIcon concept pictures, newest first.
    std::vector<AiResult> ofSource(const std::string& id) const;

    // Puts the results whose identifiers are new to the document ahead of its list, and marks
    // the document dirty; nothing happens when none is new.
    void add(const std::string& id, const std::vector<AiResult>& results);
    // Moves the unfiled results to the document.
    void adoptUnfiled(const std::string& id);
    // Keeps only the unfiled results.
    void clearAll();
};

extern const NotifierProvider<AiResultsNotifier> aiResultsProvider;

}  // namespace vd
