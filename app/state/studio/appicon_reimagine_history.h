// The reimagine batches of every open document.
#pragma once

#include "state/studio/document_map_notifier.h"

#include <string>
#include <vector>

namespace vd {

struct ReimagineBatch {
    std::string id;
    int64_t createdAt = 0;
    bool operator==(const ReimagineBatch& other) const = default;
};

class AppIconReimagineHistoryNotifier : public DocumentMapNotifier<std::vector<ReimagineBatch>> {
  public:
    // Releases the document's look thumbnails, then forgets its batches; neither happens for a
    // document without an entry.
    void release(const std::string& id);
};

extern const NotifierProvider<AppIconReimagineHistoryNotifier> appIconReimagineHistoryProvider;

}  // namespace vd
