// The outlines of picture layers that text wraps around in contour mode. An outline is computed
// in the background from a raster of at most 256 pixels a side and kept per layer; until it
// lands the picture wraps as its box. Each landing raises the generation and notifies, so pages
// are wrapped again. Exports wait for the outlines they need (ensure). UI thread only.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "layers/base/editor_layer.h"

#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace vd {

class WrapContourCache : public ChangeNotifier {
  public:
    static WrapContourCache& instance();

    // The layer's outline in its own space; none while it is computed, and for layers without
    // a decoded picture (which start nothing). Never waits.
    std::optional<std::vector<QPolygonF>> polygonsFor(const EditorLayer& layer);
    uint64_t generation() const { return _generation; }

    // The layers with text wrap applied from the outlines known now; none when nothing changes.
    std::optional<std::vector<LayerPtr>> applyTextWrapCached(const std::vector<LayerPtr>& layers);
    // Computes every outline the visible layers' contour wraps need and completes once they are in.
    Task<void> ensure(std::vector<LayerPtr> layers);

    // Forget a layer's outline, or all; a computation still running then stores nothing.
    void remove(const std::string& layerId);
    void clear();

  private:
    struct Key {
        const void* picture = nullptr;  // the decoded picture, by identity
        QRectF source;
        QSizeF size;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::optional<std::vector<QPolygonF>> polygons;
    };

    std::optional<Key> keyOf(const EditorLayer& layer, std::shared_ptr<const QImage>* picture = nullptr) const;
    Task<void> compute(std::string layerId, Key key, std::shared_ptr<const QImage> picture, QRectF bounds);
    void collectNeeded(const std::vector<LayerPtr>& layers, bool inherited, std::vector<LayerPtr>& needed) const;

    std::map<std::string, Entry> _entries;
    uint64_t _generation = 0;
};

}  // namespace vd
