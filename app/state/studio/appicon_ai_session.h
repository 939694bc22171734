// The AppIcon concept sets of every document, derived from its AI results: each batch of concept
// pictures made together, slot by slot.
#pragma once

#include "services/studio/ai_result.h"
#include "services/studio/appicon_brief.h"
#include "services/studio/appicon_concept_style.h"
#include "state/studio/document_map_notifier.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

struct AppIconConceptSet {
    // A stored batch never allocates more places than this, whatever its "count" says.
    static constexpr int kMaxSlots = 64;

    std::string setId;
    // The picture bytes of each place ("slots" is a Qt keyword macro).
    std::vector<std::optional<std::string>> slotPictures{};
    std::set<int> emptySlots{};
    std::vector<AppIconConceptStyle> styles{};  // one per place
    std::optional<std::string> prompt{};
    std::optional<std::string> model{};
    AppIconBrief brief{};

    bool operator==(const AppIconConceptSet& other) const = default;
};

using AppIconConceptSets = DocumentMap<std::vector<AppIconConceptSet>>;

// Builds the set of one batch, `group` newest first; `createdAt` receives the batch's creation
// time. Throws StudioTypeError when a "count", "index" or "setCreatedAt" is no number or
// "styles" is no list.
AppIconConceptSet buildAppIconConceptSet(const std::string& setId, const std::vector<const AiResult*>& group,
                                         int64_t& createdAt);

class AppIconAiNotifier : public DocumentMapNotifier<std::vector<AppIconConceptSet>> {
  public:
    // Reconciles on every change of the AI results; a batch that fails to read keeps the sets
    // as they were.
    AppIconConceptSets build(Ref& ref) override;

    void release(const std::string& id) { drop(id); }

    // The sets for `results`, starting from `previous`; none when no document changed.
    std::optional<AppIconConceptSets> reconcile(const AppIconConceptSets& previous,
                                                const DocumentMap<DocumentAiResults>& results);

  private:
    std::map<std::string, int64_t> _setCreatedAt;  // by batch, never pruned
    bool _built = false;
};

extern const NotifierProvider<AppIconAiNotifier> appIconAiProvider;

}  // namespace vd
