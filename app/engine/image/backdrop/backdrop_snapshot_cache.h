// Backdrop snapshots: pictures of the layers beneath a layer (and of the background under them),
// reused while nothing they show has changed. Least recently used first out once the pictures
// pass 192 MiB, two always kept. Keys are built from the identities of what was painted; each
// entry keeps that identity list and a lookup compares it, so two lists whose hashes collide
// never share a picture. Lookups and stores from any thread (a recording's playback keeps the
// pictures it rasters); clearing and its notification on the UI thread.
#pragma once

#include "engine/image/decode/srgb_decode.h"
#include "framework/lifetime/subscription.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"

#include <QSizeF>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Listenable;

// The objects a snapshot shows, in painting order: layers (and a base's identity) by object.
using SnapshotIdentities = std::vector<std::shared_ptr<const void>>;

class BackdropSnapshotCache : public ChangeNotifier {
  public:
    static constexpr std::int64_t kBudgetBytes = 201'326'592;

    // The process's cache, dropping everything when a live image replacement or deform patch goes.
    static BackdropSnapshotCache& instance();

    BackdropSnapshotCache() = default;

    // "<ceil w>x<ceil h>", "@<scale, 3 decimals>" unless the scale is exactly 1, "|<tag>" unless
    // the tag is empty, then "|<hash of the identities in hexadecimal>".
    static std::string keyFor(QSizeF size, const SnapshotIdentities& identities, std::string_view tag, double scale);

    // The picture stored under key for exactly these identities, now the most recently used; null
    // otherwise.
    ImagePtr get(const std::string& key, const SnapshotIdentities& identities);
    // Stores the picture (replacing the key's entry) and evicts down to the budget.
    void put(const std::string& key, SnapshotIdentities identities, ImagePtr image);
    // As put, unless the cache was cleared since generation() answered `generation`: a picture
    // rastered from a recording made before a clear may show what the clear dropped.
    void putIfCurrent(const std::string& key, SnapshotIdentities identities, ImagePtr image, std::uint64_t generation);
    // Counts the clears.
    std::uint64_t generation() const;
    // Drops every picture and notifies.
    void clear();
    // Drops every picture whenever source notifies, for as long as the subscription is kept.
    [[nodiscard]] Subscription clearOn(Listenable& source);

    std::int64_t totalBytes() const;
    std::size_t size() const;

  private:
    struct Entry {
        std::string key;
        SnapshotIdentities identities;
        ImagePtr image;
        std::int64_t bytes = 0;
    };
    using Order = std::list<Entry>;

    void store(const std::string& key, SnapshotIdentities identities, ImagePtr image) REQUIRES(_mutex);
    void evict(Order::iterator entry) REQUIRES(_mutex);

    mutable Mutex _mutex;
    Order _order GUARDED_BY(_mutex);  // least recently used first
    std::map<std::string, Order::iterator, std::less<>> _entries GUARDED_BY(_mutex);
    std::int64_t _totalBytes GUARDED_BY(_mutex) = 0;
    std::uint64_t _generation GUARDED_BY(_mutex) = 0;
};

}  // namespace vd
