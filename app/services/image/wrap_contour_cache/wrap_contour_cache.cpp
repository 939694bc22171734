#include "services/image/wrap_contour_cache/wrap_contour_cache.h"

#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/text_wrap/pass/text_wrap_pass.h"
#include "services/image/layer_cache/image_layer_cache.h"
#include "services/image/wrap_contour_cache/row_hull_contour.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

constexpr double kRasterSide = 256;

// The picture's visible part over the layer's box, at most 256 pixels a side, as row hulls in
// raster pixels.
std::vector<QPolygonF> outlineInRaster(const QImage& picture, const QRectF& source, int width, int height) {
    QImage raster(width, height, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, width, height), picture, source);
    }
    return rowHullPolygons(raster);
}

}  // namespace

WrapContourCache& WrapContourCache::instance() {
    static WrapContourCache cache;
    return cache;
}

std::optional<WrapContourCache::Key> WrapContourCache::keyOf(const EditorLayer& layer,
                                                             std::shared_ptr<const QImage>* picture) const {
    const auto* image = dynamic_cast<const ImageLayer*>(&layer);
    if (image == nullptr) return std::nullopt;
    std::shared_ptr<const QImage> decoded = ImageLayerCache::instance().get(layer.id());
    if (!decoded || decoded->isNull()) return std::nullopt;
    if (picture != nullptr) *picture = decoded;
    return Key{decoded.get(), image->visibleSrcRect(), layer.bounds().size()};
}

std::optional<std::vector<QPolygonF>> WrapContourCache::polygonsFor(const EditorLayer& layer) {
    std::shared_ptr<const QImage> picture;
    const std::optional<Key> key = keyOf(layer, &picture);
    if (!key) return std::nullopt;
    const auto found = _entries.find(layer.id());
    if (found != _entries.end() && found->second.key == *key) return found->second.polygons;
    _entries[layer.id()] = Entry{*key, std::nullopt};
    static_cast<void>(compute(layer.id(), *key, std::move(picture), layer.bounds()));
    return std::nullopt;
}

Task<void> WrapContourCache::compute(std::string layerId, Key key, std::shared_ptr<const QImage> picture, QRectF bounds) {
    if (!(bounds.width() > 0) || !(bounds.height() > 0)) co_return;
    const double scale = kRasterSide / std::max(bounds.width(), bounds.height());
    const int width = std::max(1, int(std::ceil(bounds.width() * scale)));
    const int height = std::max(1, int(std::ceil(bounds.height() * scale)));
    auto polygons = std::make_shared<std::vector<QPolygonF>>();
    std::string failure;
    try {
        const QRectF source = key.source;
        co_await WorkerPool::shared().run(
            [picture, source, width, height, polygons](QByteArray) {
                *polygons = outlineInRaster(*picture, source, width, height);
                return QByteArray();
            },
            QByteArray());
    } catch (const std::exception& error) {
        failure = error.what();
    }
    const auto entry = _entries.find(layerId);
    const bool current = entry != _entries.end() && entry->second.key == key;
    if (!failure.empty()) {
        logWarning("[wrap]", "WrapContourCache: contour for " + layerId + " failed: " + failure);
        if (current) _entries.erase(entry);
        co_return;
    }
    if (!current) co_return;
    for (QPolygonF& polygon : *polygons)
        for (QPointF& point : polygon) point = QPointF(point.x() / scale + bounds.left(), point.y() / scale + bounds.top());
    entry->second.polygons = std::move(*polygons);
    ++_generation;
    notifyListeners();
}

std::optional<std::vector<LayerPtr>> WrapContourCache::applyTextWrapCached(const std::vector<LayerPtr>& layers) {
    return applyTextWrap(layers, _generation, [this](const EditorLayer& layer) { return polygonsFor(layer); });
}

void WrapContourCache::collectNeeded(const std::vector<LayerPtr>& layers, bool inherited,
                                     std::vector<LayerPtr>& needed) const {
    for (const LayerPtr& layer : layers) {
        if (!layer->common().isVisible) continue;
        const bool own = layer->textWrap() != nullptr && layer->textWrap()->mode == TextWrapMode::contour;
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()))
            collectNeeded(group->children(), inherited || own, needed);
        else if ((own || inherited) && dynamic_cast<const ImageLayer*>(layer.get()) != nullptr)
            needed.push_back(layer);
    }
}

Task<void> WrapContourCache::ensure(std::vector<LayerPtr> layers) {
    std::vector<LayerPtr> needed;
    collectNeeded(layers, false, needed);
    for (const LayerPtr& layer : needed) {
        // An export wraps before its pictures are warmed: decode the ones the outlines need.
        if (!ImageLayerCache::instance().contains(layer->id()))
            co_await ImageLayerCache::instance().decodeAndCache(
                layer->id(), static_cast<const ImageLayer&>(*layer).sourceBytes());
        std::shared_ptr<const QImage> picture;
        const std::optional<Key> key = keyOf(*layer, &picture);
        if (!key) continue;
        const auto found = _entries.find(layer->id());
        if (found != _entries.end() && found->second.key == *key && found->second.polygons) continue;
        _entries[layer->id()] = Entry{*key, std::nullopt};
        co_await compute(layer->id(), *key, std::move(picture), layer->bounds());
    }
}

void WrapContourCache::remove(const std::string& layerId) {
    if (_entries.erase(layerId) > 0) ++_generation;
}

void WrapContourCache::clear() {
    if (!_entries.empty()) ++_generation;
    _entries.clear();
}

}  // namespace vd
