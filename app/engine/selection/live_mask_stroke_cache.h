// Mask brush strokes not yet committed, per stroke key: a layer id, the quick-mask overlay's
// key, or an alpha channel's (channelStrokeKey). The layer-effect renderer asks whether a layer
// has live strokes. A change notifier; UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QPointF>

#include <map>
#include <string>
#include <vector>

namespace vd {

inline constexpr const char* kQuickMaskStrokeKey = "__quick_mask__";

// The key of an alpha channel's strokes.
std::string channelStrokeKey(const std::string& channelId);

struct LiveMaskStrokeGroup {
    std::vector<QPointF> points;
    double size = 0;
    bool erases = false;
};

class LiveMaskStrokeCache : public ChangeNotifier {
  public:
    static LiveMaskStrokeCache& instance();

    void add(const std::string& key, LiveMaskStrokeGroup group);
    // Drops the key's strokes and counter; heard only when strokes went.
    void clearLayer(const std::string& key);
    // Drops everything; heard only when some key held strokes.
    void clear();
    bool hasStrokes(const std::string& key) const { return _strokes.count(key) != 0; }
    const std::vector<LiveMaskStrokeGroup>* strokes(const std::string& key) const;

  private:
    std::map<std::string, std::vector<LiveMaskStrokeGroup>> _strokes;
    std::map<std::string, int> _counters;  // groups added per key, for redraw keys
};

}  // namespace vd
