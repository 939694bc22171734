// The floating selection lifted off each layer while it is moved, shown instead of those pixels.
// No tool of this program lifts one yet, so `get` always misses; the effect renderer still asks,
// and the disposer drops a layer's entry and empties it. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QImage>
#include <QPointF>

#include <map>
#include <string>

namespace vd {

struct FloatingSelectionEntry {
    QImage pixels{};
    QPointF offset{};
};

class FloatingSelectionCache : public ChangeNotifier {
  public:
    static FloatingSelectionCache& instance();

    void put(const std::string& layerId, FloatingSelectionEntry entry);
    const FloatingSelectionEntry* get(const std::string& layerId) const;
    // Drops the layer's entry without telling the listeners.
    void clearLayer(const std::string& layerId);
    // Empties the map; tells the listeners when there was something to forget.
    void clear();

  private:
    std::map<std::string, FloatingSelectionEntry> _entries;
};

}  // namespace vd
