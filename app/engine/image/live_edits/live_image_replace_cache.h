// Pictures shown instead of layers' own while an edit runs, and the layers whose replacement is
// held back. The tools that would fill it are not part of the program yet: it stays empty, and
// every lookup misses. Listeners hear when replacements go. UI thread.
#pragma once

#include "framework/notify/change_notifier.h"
#include "engine/image/decode/srgb_decode.h"

#include <map>
#include <set>
#include <string>

namespace vd {

class LiveImageReplaceCache : public ChangeNotifier {
  public:
    static LiveImageReplaceCache& instance();

    // The replacement of the layer, or null (always for a held-back layer).
    ImagePtr renderImage(const std::string& layerId) const;
    // Drops the layer's replacement; notifies when there was one.
    void clear(const std::string& layerId);
    // Drops every replacement and every hold; notifies when there were replacements.
    void clearAll();

  private:
    std::map<std::string, ImagePtr> _images;
    std::set<std::string> _suppressed;
};

}  // namespace vd
