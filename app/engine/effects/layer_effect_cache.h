// The pass images of layers with effects, so that a layer whose effects and inputs are unchanged
// is drawn from memory: keyed per layer, effect key and pass; 200 MiB, least recently used out.
// It also keeps a generation count per layer and a count of clears, from which the keys of the
// slow inputs (bevel fields, traced edges) are built. A change notifier. Lookups and stores from
// any thread (a recording's playback keeps the passes it paints); invalidation, clearing and their
// notifications on the UI thread.
#pragma once

#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

namespace vd {

class LayerEffectCache : public ChangeNotifier {
  public:
    static constexpr std::int64_t kByteBudget = 209'715'200;

    struct Entry {
        QImage image;
        std::int64_t bytes = 0;
        QPointF offset;  // document units, from the layer's bounds origin
    };

    static LayerEffectCache& instance();

    // "<layer id>|c|<key>|p<pass>".
    static std::string passKey(const std::string& layerId, const std::string& key, int pass);

    // The entry, made the most recently used; none when absent.
    std::optional<Entry> touch(const std::string& passKey);
    void put(const std::string& passKey, QImage image, QPointF offset);
    // As put, without a notification, unless the layer's generation tag is no longer `generation`:
    // passes painted from a recording made before an invalidation may show what it dropped.
    void putIfCurrent(const std::string& passKey, QImage image, QPointF offset, const std::string& layerId,
                      const std::string& generation);
    // Drops the layer's entries and raises its generation, whether or not it had any.
    void invalidateLayer(const std::string& layerId);
    // Drops every entry, forgets the generations and raises the clear count.
    void clear();

    // "<clear count>.<layer generation>".
    std::string generationTag(const std::string& layerId) const;
    std::int64_t bytes() const;
    std::size_t entryCount() const;

  private:
    using Entries = std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>>;

    void store(const std::string& passKey, QImage image, QPointF offset) REQUIRES(_mutex);
    std::string tagOf(const std::string& layerId) const REQUIRES(_mutex);
    void evictUntilWithinBudget() REQUIRES(_mutex);
    void remove(Entries::iterator found) REQUIRES(_mutex);

    mutable Mutex _mutex;
    std::list<std::string> _order GUARDED_BY(_mutex);  // least recently used first
    Entries _entries GUARDED_BY(_mutex);
    std::unordered_map<std::string, std::int64_t> _generations GUARDED_BY(_mutex);
    std::int64_t _bytes GUARDED_BY(_mutex) = 0;
    std::int64_t _clears GUARDED_BY(_mutex) = 0;
};

}  // namespace vd
