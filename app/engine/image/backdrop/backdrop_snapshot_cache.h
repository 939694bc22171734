// Backdrop snapshots: pictures of the layers beneath a layer (and of the background under them),
// reused while nothing they show has changed. Least recently used first out once the pictures
// pass 192 MiB, two always kept. Keys are built from the identities of what was painted; each
// entry keeps that identity list and a lookup compares it, so two lists whose hashes collide
// never share a picture. UI thread.
#pragma once

#include "framework/lifetime/subscription.h"
#include "framework/notify/change_notifier.h"
#include "engine/image/decode/srgb_decode.h"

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
    // Drops every picture and notifies.
    void clear();
    // Drops every picture whenever source notifies, for as long as the subscription is kept.
    [[nodiscard]] Subscription clearOn(Listenable& source);

    std::int64_t totalBytes() const { return _totalBytes; }
    std::size_t size() const { return _entries.size(); }

  private:
    struct Entry {
        std::string key;
        SnapshotIdentities identities;
        ImagePtr image;
        std::int64_t bytes = 0;
    };
    using Order = std::list<Entry>;

    void evict(Order::iterator entry);

    Order _order;  // least recently used first
    std::map<std::string, Order::iterator, std::less<>> _entries;
    std::int64_t _totalBytes = 0;
};

}  // namespace vd
