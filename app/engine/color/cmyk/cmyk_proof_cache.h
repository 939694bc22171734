// The proof tables of the CMYK profiles in use, one entry per profile and intent, baked once in
// the background and shared by every caller that asks meanwhile. At most two entries are kept,
// the least recently ensured going first. A profile whose bytes are not available is baked with
// the built-in default and baked again once the profile store changes. UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"
#include "framework/notify/change_notifier.h"
#include "layers/document_records/cmyk_profile_ref.h"
#include "engine/color/cmyk/cmyk_bakes.h"

#include <QFuture>
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vd {

class CmykTransform;
class SharedCmykProfileStore;

struct CmykProofEntry {
    QImage proof;   // printable colour of each grid colour
    QImage gamut;   // white where the grid colour cannot be printed
    QImage inkCmy;  // C, M, Y in red, green, blue
    QImage inkK;    // K in all three
    std::array<double, 12> inkColors{};
    std::shared_ptr<CmykTransform> transform;  // for the UI thread
    bool usedFallback = false;
};
using CmykProofEntryPtr = std::shared_ptr<const CmykProofEntry>;

class CmykProofCache : public ChangeNotifier {
  public:
    // Runs bakeCmykTables away from the UI thread.
    using Baker = std::function<Task<std::optional<CmykBakeResult>>(CmykBakeRequest)>;

    inline static constexpr size_t kMaxEntries = 2;

    // Over the process's profile store, baking on the shared worker pool.
    static CmykProofCache& instance();

    explicit CmykProofCache(std::shared_ptr<SharedCmykProfileStore> store, Baker baker = {});

    // Neither starts a bake nor changes the recency order.
    CmykProofEntryPtr get(const CmykProfileRef& ref) const;
    void request(const CmykProfileRef& ref);
    // The entry (made most recently used), the pending bake of the key, or a new bake; null for
    // a profile that cannot be baked, at once on later calls until the store changes.
    QFuture<CmykProofEntryPtr> ensure(const CmykProfileRef& ref);

    static Baker workerBaker();

  private:
    using Key = std::pair<std::string, CmykIntent>;
    struct Pending {
        uint64_t serial = 0;
        QFuture<CmykProofEntryPtr> future;
    };

    Task<void> run(CmykProfileRef ref, uint64_t serial, std::shared_ptr<QPromise<CmykProofEntryPtr>> promise);
    Task<CmykProofEntryPtr> bake(CmykProfileRef ref);
    void insert(const Key& key, CmykProofEntryPtr entry);
    void onStoreChanged();

    std::shared_ptr<SharedCmykProfileStore> _store;
    Baker _baker;
    std::list<std::pair<Key, CmykProofEntryPtr>> _entries;  // least recently ensured first
    std::map<Key, Pending> _inFlight;
    std::set<Key> _failed;
    uint64_t _generation = 0;
    uint64_t _nextSerial = 1;
    Subscription _storeSubscription;
};

}  // namespace vd
