// The frame of each playing animated layer due at the playback time: one forward-stepping
// decoder per layer, stepped on a worker towards the newest request only. Painting gets the
// frame at once when it is current, else the previous one (or none) while the step runs, and
// the cache notifies when a frame lands. UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "engine/image/decode/srgb_decode.h"

#include <map>
#include <memory>
#include <string>

namespace vd {

class AnimatedImageLayer;

class AnimatedFrameCache : public ChangeNotifier {
  public:
    static AnimatedFrameCache& instance();

    // The layer's frame due at playback time t (ms).
    ImagePtr frameFor(const AnimatedImageLayer& layer, double t);
    // The frame at index: at once when it is current, else the previous frame or null while it
    // is stepped to.
    ImagePtr frameAt(const AnimatedImageLayer& layer, int index);

    void remove(const std::string& layerId);
    void clear();

  private:
    struct Entry;
    Task<void> pump(std::string layerId, std::shared_ptr<Entry> entry);

    std::map<std::string, std::shared_ptr<Entry>> _entries;
};

}  // namespace vd
