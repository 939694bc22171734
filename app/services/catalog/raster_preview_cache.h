// Decoded preview pictures by key (a text combination's lock-up, say), with the keys whose
// preview is being made. Screens listen for changes. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QImage>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace vd {

class RasterPreviewCache : public ChangeNotifier {
  public:
    std::optional<QImage> image(const std::string& key) const;
    bool isPending(const std::string& key) const { return _pending.contains(key); }

    void markPending(const std::string& key);
    // Stores the preview and ends its pending state.
    void put(const std::string& key, QImage image);
    // Lets every picture go and forgets the pending keys; listeners hear of it even when the
    // cache was empty.
    void clear();

  private:
    std::map<std::string, QImage> _images;
    std::set<std::string> _pending;
};

}  // namespace vd
