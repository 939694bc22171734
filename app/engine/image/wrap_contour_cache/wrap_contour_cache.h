// The outlines of picture and smart object layers that text wraps around in contour mode: the
// visible pixels of the body clipped by the layer's mask. An outline is computed in the background
// from a raster of at most 256 pixels a side and kept per layer; until it lands the layer wraps as
// its box. Each landing raises the generation and notifies, so pages are wrapped again; so does a
// mask image landing for a masked layer, and a picture landing for a layer that was still waiting
// for one. Exports wait for the outlines they need (ensure). UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/lifetime/subscription.h"
#include "framework/notify/change_notifier.h"
#include "layers/base/editor_layer.h"

#include <QPolygonF>
#include <QRectF>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QImage;

namespace vd {

class WrapContourCache : public ChangeNotifier {
  public:
    static WrapContourCache& instance();

    // The layer's outline in its own space; none while it is computed, and for layers without a
    // picture yet (which start nothing until one lands). Never waits.
    std::optional<std::vector<QPolygonF>> polygonsFor(const EditorLayer& layer);
    uint64_t generation() const { return _generation; }

    // The layers with text wrap applied from the outlines known now; none when nothing changes.
    std::optional<std::vector<LayerPtr>> applyTextWrapCached(const std::vector<LayerPtr>& layers);
    // Computes every outline the visible layers' contour wraps need, decoding, baking and masking
    // what they lack first, and completes once they are in.
    Task<void> ensure(std::vector<LayerPtr> layers);

    // Forget a layer's outline, or all; a computation still running then stores nothing.
    void remove(const std::string& layerId);
    void clear();

  private:
    WrapContourCache();

    // What an outline is made from. The pictures are held, so a picture freed and another made at
    // its address can never pass for it; rectangles compare exactly.
    struct Key {
        std::shared_ptr<const QImage> picture;
        QRectF source;  // the part of the picture drawn, in its pixels
        QRectF placed;  // where that part lands, in the layer's space
        QRectF bounds;  // the layer's box the raster covers
        std::shared_ptr<const QImage> maskAlpha;
        QRectF maskPlaced;

        bool operator==(const Key& other) const;
    };
    struct Entry {
        Key key;
        bool masked = false;
        std::optional<std::vector<QPolygonF>> polygons;
    };

    std::optional<Key> keyOf(const EditorLayer& layer) const;
    Task<void> compute(std::string layerId, Key key);
    void collectNeeded(const std::vector<LayerPtr>& layers, bool inherited, std::vector<LayerPtr>& needed) const;
    void onMaskLanded();
    void onPictureLanded();

    std::map<std::string, Entry> _entries;
    // Layers asked for before they had a picture.
    std::set<std::string> _waiting;
    uint64_t _generation = 0;
    std::vector<Subscription> _watches;
};

}  // namespace vd
