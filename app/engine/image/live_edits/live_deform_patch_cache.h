// The deform patches of layers while a deform edit runs. The tool that would fill it is not part
// of the program yet: it stays empty. Listeners hear when patches go. UI thread.
#pragma once

#include "framework/notify/change_notifier.h"

#include <map>
#include <string>

namespace vd {

// What a running deform edit shows of a layer; nothing fills it yet.
struct DeformPatchEntry {};

class LiveDeformPatchCache : public ChangeNotifier {
  public:
    static LiveDeformPatchCache& instance();

    bool contains(const std::string& layerId) const { return _patches.contains(layerId); }
    // Drops the layer's patch; notifies when there was one.
    void clear(const std::string& layerId);
    // Drops every patch; notifies when there were any.
    void clearAll();

  private:
    std::map<std::string, DeformPatchEntry> _patches;
};

}  // namespace vd
