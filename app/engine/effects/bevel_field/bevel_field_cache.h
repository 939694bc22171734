// The bevel fields of layers: at most three signatures per key and 256 MiB in all (least recently
// looked up out), one computation in flight and one request queued per key. Each computation runs on the worker pool
// from a copy of the silhouette's bytes; its result lands on the UI thread, where a token that was dropped meanwhile
// (clear, remove) makes it count for nothing. The cache also keeps the watches of settled renders: the needs and waits
// a render noted, so that a final render can wait for them and paint again. UI thread, but for postRequest.
#pragma once

#include "framework/async/home_inbox.h"
#include "framework/async/task.h"
#include "framework/async/work_cancel.h"
#include "framework/notify/change_notifier.h"

#include <QImage>

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class OneShotGate;

// What one render pass noted as missing: fields by key (the latest signature of each) and the
// waits of other deferred inputs (program loads, lookup tables, patterns).
struct BevelWatch {
    struct Wait {
        std::shared_ptr<OneShotGate> done;
        std::shared_ptr<bool> succeeded;
        std::string what;
    };
    std::vector<std::pair<std::string, std::string>> noted;
    std::vector<Wait> waits;

    bool isEmpty() const { return noted.empty() && waits.empty(); }
};

class BevelFieldCache : public ChangeNotifier {
  public:
    static constexpr std::size_t kSignaturesPerKey = 3;
    static constexpr std::int64_t kByteBudget = std::int64_t(256) << 20;
    // Computes a packed field from a padded silhouette's RGBA bytes; the default runs the codec on
    // the worker pool. Throws (or its task fails) when there is no field.
    using Compute = std::function<Task<QByteArray>(QByteArray rgba, int width, int height)>;

    static BevelFieldCache& instance();
    // The layer's key at a raster scale: "id|bevel@" and the scale with two decimals.
    static std::string keyFor(const std::string& layerId, double rasterScale);

    // The field of this signature, else the newest of the key (the caller checks its size).
    std::optional<QImage> lookup(const std::string& key, const std::string& signature) const;
    bool isFresh(const std::string& key, const std::string& signature) const;
    bool needsField(const std::string& key, const std::string& signature) const;
    // Computes a field from the padded silhouette, now or once the key's computation lands; a
    // newer request replaces the queued one.
    void request(const std::string& key, const std::string& signature, QImage paddedSilhouette);
    // As request when the field is needed, from any thread: on the UI thread at once (answering
    // true); from a picture's playback on the UI thread's next turn of its event loop, or at
    // landPosted, whichever comes first, and dropped then when the field is no longer needed.
    bool postRequest(const std::string& key, const std::string& signature, QImage paddedSilhouette);
    // Makes the posted requests; a settled render calls it once its playback has finished.
    void landPosted();

    // The settle protocol. With no watch open noting costs nothing and runs nothing.
    std::shared_ptr<BevelWatch> openWatch();
    void closeWatch(const std::shared_ptr<BevelWatch>& watch);
    void noteNeeded(const std::string& key, const std::string& signature);
    // Runs operation once and adds it to every open watch; what names it in a time-out warning.
    void noteWait(const std::string& what, const std::function<Task<void>()>& operation);
    // Completes once every noted need has landed, failed or been superseded.
    Task<void> whenNotedSettled(std::vector<std::pair<std::string, std::string>> noted);
    // True when the watch noted a need, else whether any of its waits succeeded.
    Task<bool> whenWatchSettled(std::shared_ptr<BevelWatch> watch);
    bool isSettled(const std::string& key, const std::string& signature) const;

    void clear();
    // Everything whose key begins with layerId + "|".
    void remove(const std::string& layerId);

    std::size_t entryCount(const std::string& key) const;
    std::int64_t bytes() const { return _bytes; }
    bool isComputing(const std::string& key) const { return _inFlight.contains(key); }
    bool hasQueued(const std::string& key) const { return _queued.contains(key); }
    // Tests: replaces the computation; empty restores the worker pool's.
    void setComputeForTesting(Compute compute) { _compute = std::move(compute); }
    // Tests: another byte budget; 0 restores kByteBudget.
    void setByteBudgetForTesting(std::int64_t bytes) { _budget = bytes > 0 ? bytes : kByteBudget; }

  private:
    struct Entry {
        std::string signature;
        QImage field;
        // When it was last stored or looked up, on the cache's own count.
        mutable std::uint64_t used = 0;
    };
    struct Token {
        std::string signature;
        // Raised once the computation counts for nothing (its key went): one still waiting for
        // a worker is not computed.
        WorkCancelToken cancel{};
    };
    struct Request {
        std::string signature;
        QImage image;
    };
    struct Waiter {
        std::vector<std::pair<std::string, std::string>> noted;
        std::shared_ptr<OneShotGate> gate;
    };

    void start(const std::string& key, Request request);
    Task<void> computeAndLand(std::string key, std::shared_ptr<Token> token, QImage image);
    void land(const std::string& key, const std::shared_ptr<Token>& token, std::optional<QImage> field);
    void settleWaiters();
    void store(const std::string& key, Entry entry);
    void evictUntilWithinBudget(const std::string& keptKey);
    std::int64_t bytesOf(const std::vector<Entry>& entries) const;

    std::map<std::string, std::vector<Entry>> _entries;
    std::map<std::string, std::shared_ptr<Token>> _inFlight;
    std::map<std::string, Request> _queued;
    std::vector<std::shared_ptr<BevelWatch>> _watches;
    std::vector<Waiter> _waiters;
    Compute _compute;
    std::int64_t _budget = kByteBudget;
    std::int64_t _bytes = 0;
    mutable std::uint64_t _uses = 0;
    HomeInbox _inbox;
};

}  // namespace vd
