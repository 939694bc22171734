// The pass images of layers with effects, so that a layer whose effects and inputs are unchanged
// is drawn from memory: keyed per layer, effect key and pass; 200 MiB, least recently used out.
// It also keeps a generation count per layer and a count of clears, from which the keys of the
// slow inputs (bevel fields, traced edges) are built. A change notifier. UI thread.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <list>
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

    // The entry, made the most recently used; null when absent. Valid until the next change.
    const Entry* touch(const std::string& passKey);
    void put(const std::string& passKey, QImage image, QPointF offset);
    // Drops the layer's entries and raises its generation, whether or not it had any.
    void invalidateLayer(const std::string& layerId);
    // Drops every entry, forgets the generations and raises the clear count.
    void clear();

    // "<clear count>.<layer generation>".
    std::string generationTag(const std::string& layerId) const;
    std::int64_t bytes() const { return _bytes; }
    std::size_t entryCount() const { return _entries.size(); }

  private:
    void evictUntilWithinBudget();
    void remove(std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>>::iterator found);

    std::list<std::string> _order;  // least recently used first
    std::unordered_map<std::string, std::pair<Entry, std::list<std::string>::iterator>> _entries;
    std::unordered_map<std::string, std::int64_t> _generations;
    std::int64_t _bytes = 0;
    std::int64_t _clears = 0;
};

}  // namespace vd
