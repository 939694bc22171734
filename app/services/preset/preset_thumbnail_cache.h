// Preset previews rendered from a layer (a style or a look applied to it), keyed by the layer id,
// "|" and the preset's own part, so that a layer's previews go together. Nothing in this program
// renders one yet, so the store stays empty; the disposer still drops a layer's previews and
// empties it. UI thread only.
#pragma once

#include <QImage>

#include <map>
#include <memory>
#include <string>

namespace vd {

class PresetThumbnailCache {
  public:
    static PresetThumbnailCache& instance();

    static std::string keyFor(const std::string& layerId, const std::string& preset);

    void put(const std::string& key, std::shared_ptr<const QImage> thumbnail);
    std::shared_ptr<const QImage> get(const std::string& key) const;
    // Drops every preview of the layer; a layer whose id merely begins with this one keeps its own.
    void invalidateLayer(const std::string& layerId);
    void clear();

  private:
    std::map<std::string, std::shared_ptr<const QImage>> _thumbnails;
};

}  // namespace vd
