// Rendered look thumbnails of the AppIcon studio, kept per owner (a document session or the
// reimagine history): a key is the owner's id, U+0000 and the owner's own part, so that an owner's
// thumbnails go together. Nothing in this program renders into it yet; its owners still release
// it and the disposer empties it. UI thread only.
#pragma once

#include "framework/notify/change_notifier.h"

#include <QImage>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

namespace vd {

class AppIconLookThumbnailCache : public ChangeNotifier {
  public:
    static AppIconLookThumbnailCache& instance();

    static std::string keyFor(const std::string& owner, const std::string& part);

    void put(const std::string& key, std::vector<QImage> thumbnails, QVariant value = {});
    const std::vector<QImage>* thumbnails(const std::string& key) const;
    bool empty() const { return _thumbnails.empty() && _values.empty(); }

    // Forgets every key of the owner; an owner whose id merely begins with this one keeps its own.
    void release(const std::string& owner);
    void clear();

  private:
    std::map<std::string, std::vector<QImage>> _thumbnails;
    std::map<std::string, QVariant> _values;
};

}  // namespace vd
