// The decoded picture of every slot of every collage layer, keyed by the layer id, "#" and the
// slot's index, kept in step with the layer's slots by `reconcile`. A slot's picture belongs to the
// very bytes object it was decoded from: a copy of the same bytes in a new object decodes again.
// Notifies when pictures land or go. UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vd {

class CollageLayer;

class CollageSlotImageCache : public ChangeNotifier {
  public:
    using ImagePtr = std::shared_ptr<const QImage>;
    using BytesPtr = std::shared_ptr<const QByteArray>;
    // Decodes a slot's picture to sRGB; a failure is thrown.
    using Decoder = std::function<Task<ImagePtr>(QByteArray bytes)>;

    static CollageSlotImageCache& instance();

    // The default decoder is the program's one decode road.
    explicit CollageSlotImageCache(Decoder decoder = {});

    static std::string keyFor(const std::string& layerId, size_t index);

    ImagePtr get(const std::string& key) const;
    // Whether any slot picture of the layer is held.
    bool holdsLayer(const std::string& layerId) const;
    size_t size() const { return _slots.size(); }

    // Drops pictures of slots that are gone, emptied or given new bytes, then decodes every slot
    // that has bytes and no picture, one after another. A slot that fails to decode is logged and
    // stays without a picture until the next reconcile.
    Task<void> reconcile(std::shared_ptr<const CollageLayer> layer);
    void put(const std::string& layerId, size_t index, ImagePtr image, BytesPtr bytes);
    // Drops every slot picture of the layer; a layer whose id merely begins with this one keeps its own.
    void remove(const std::string& layerId);
    void clear();

  private:
    struct SlotEntry {
        ImagePtr image;
        BytesPtr bytes;
    };

    bool dropStale(const CollageLayer& layer);

    Decoder _decode;
    std::map<std::string, SlotEntry> _slots;
};

}  // namespace vd
