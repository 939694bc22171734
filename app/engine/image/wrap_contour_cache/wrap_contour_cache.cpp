/*
 * Keeps for each layer the outline that text wraps around, made on a worker from a small raster of
 * the layer's body and mask. polygonsFor answers from the entry if its key still matches the
 * layer; otherwise it stores an empty entry, starts compute and returns nothing. compute files its
 * result only under an unchanged key, then raises _generation and notifies. Layers whose picture
 * does not exist yet stand in _waiting until a watched cache reports news. ensure does the same
 * work awaited, readying pictures and masks first.
 */
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/wrap_contour_cache/wrap_contour_cache.h"

#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/mask/mask_projection.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/text_wrap/pass/text_wrap_pass.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/wrap_contour_cache/row_hull_contour.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mask/mask_drawn_scale.h"
#include "engine/smart_object/smart_filter_outsets.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>

namespace vd {
namespace {

constexpr double kRasterSide = 256;

// What the worker hands back: the outline in raster pixels, or why there is none.
struct Outline {
    std::vector<QPolygonF> polygons;
    // Empty means success. The worker fills this struct and the awaiting coroutine reads it only
    // after the job has ended.
    std::string failure;
};

// The picture a layer paints its body from, and where it paints it.
struct OutlineBody {
    // Shared ownership keeps the pixels alive while a worker reads them, even if their cache lets
    // go.
    std::shared_ptr<const QImage> picture;
    QRectF source;
    QRectF placed;
};

// Judges by type alone, so it also holds before the picture exists; polygonsFor uses that to tell
// "not yet" from "never".
bool hasOutlineBody(const EditorLayer& layer) {
    return dynamic_cast<const ImageLayer*>(&layer) != nullptr ||
           dynamic_cast<const SmartObjectLayer*>(&layer) != nullptr;
}

// An image layer's decoded picture over its box; a smart object's raster as it paints it, without
// asking for a bake. None before the picture exists.
std::optional<OutlineBody> outlineBodyOf(const EditorLayer& layer) {
    if (const auto* image = dynamic_cast<const ImageLayer*>(&layer)) {
        const LayerPicture decoded = ImageLayerCache::instance().picture(layer.id());
        if (!decoded.image || decoded.image->isNull()) return std::nullopt;
        return OutlineBody{decoded.image, decoded.inPicture(image->visibleSrcRect()), layer.bounds()};
    }
    const auto* smart = dynamic_cast<const SmartObjectLayer*>(&layer);
    if (!smart) return std::nullopt;
    const std::optional<SmartRaster> raster = SmartFilterRasterCache::instance().rasterFor(*smart, false);
    if (!raster || !raster->image || raster->image->isNull()) return std::nullopt;
    const SmartObjectPlacement placed = smartObjectDrawRects(*smart, raster->size(), raster->padding);
    if (placed.src.isEmpty() || placed.dst.isEmpty()) return std::nullopt;
    return OutlineBody{raster->image, placed.src, placed.dst};
}

// QRectF's own == is a fuzzy comparison; here the slightest move or resize must count as a change.
bool sameRect(const QRectF& a, const QRectF& b) {
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

// The body over the layer's box, clipped by the mask's alpha where there is one, on a raster of
// width x height pixels that the box maps onto at `scale`.
QImage outlineRaster(const std::shared_ptr<const QImage>& picture, const QRectF& source, const QRectF& placed,
                     const QRectF& bounds, const std::shared_ptr<const QImage>& maskAlpha, const QRectF& maskPlaced,
                     int width, int height, double scale) {
    // The translation acts on a point first, then the scale: with left 100 and scale 0.25, x = 140
    // lands on 10.
    QTransform toRaster = QTransform::fromScale(scale, scale);
    toRaster.translate(-bounds.left(), -bounds.top());
    QImage raster(width, height, QImage::Format_ARGB32_Premultiplied);
    raster.fill(Qt::transparent);
    {
        // The block ends this painter before another opens on the same raster; a QImage takes one
        // painter at a time.
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toRaster);
        painter.drawImage(placed, *picture, source);
    }
    if (!maskAlpha) return raster;
    // Outside the mask's rectangle nothing shows, as when the body is painted through it.
    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toRaster);
        painter.drawImage(maskPlaced, *maskAlpha, QRectF(maskAlpha->rect()));
    }
    QPainter painter(&raster);
    // Multiplies the body's alpha by the mask's: 200 under a mask alpha of 100 becomes about 78,
    // which is below the opaque limit of rowHullPolygons, so that pixel falls outside the outline.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
    return raster;
}

// What an export's outline needs before it can be made: the decoded picture, the baked and
// filtered smart object raster, the mask's alpha. A mask that does not encode leaves the body unmasked.
Task<void> readyForOutline(LayerPtr layer) {
    if (const auto* image = dynamic_cast<const ImageLayer*>(layer.get());
        image && !ImageLayerCache::instance().contains(layer->id())) {
        Task<ImagePtr> decoding = ImageLayerCache::instance().decodeAndCache(
            layer->id(), image->sourceBytes(), image->drawnScale(kMaxPictureRasterScale * image->ownStretch()));
        co_await std::move(decoding);
    }
    if (auto smart = std::dynamic_pointer_cast<const SmartObjectLayer>(layer)) {
        Task<SmartObjectRasterCache::Raster> baking = SmartObjectRasterCache::instance().bakeAndWait(smart);
        co_await std::move(baking);
        Task<void> filtering = SmartFilterRasterCache::instance().ensureCurrent(smart);
        co_await std::move(filtering);
    }
    const std::optional<ActiveMask> active = activeMaskOf(*layer);
    if (!active) co_return;
    Task<MaskImagePtr> masking =
        LayerMaskCache::instance().decodeFor(layer->id(), *active->mask, maskDrawnScale(*layer, *active));
    // Only the mask's failure is caught here; a failed decode or bake above passes on to the
    // caller.
    try {
        co_await std::move(masking);
    } catch (const std::exception& error) {
        logWarning("[wrap]", failureText("WrapContourCache: mask of " + layer->id() + " not ready", error));
    }
}

}  // namespace

bool WrapContourCache::Key::operator==(const Key& other) const {
    // Pictures are compared by address, not by pixels. That works because the key owns them: while
    // an entry holds a picture, no new one can take its address.
    return picture == other.picture && maskAlpha == other.maskAlpha && sameRect(source, other.source) &&
           sameRect(placed, other.placed) && sameRect(bounds, other.bounds) && sameRect(maskPlaced, other.maskPlaced);
}

WrapContourCache& WrapContourCache::instance() {
    static WrapContourCache cache;
    return cache;
}

WrapContourCache::WrapContourCache() {
    // A landed mask changes outlines already asked for, while a landed picture matters to layers
    // still without one, hence two handlers.
    _watches.push_back(LayerMaskCache::instance().addListener([this] { onMaskLanded(); }));
    _watches.push_back(ImageLayerCache::instance().addListener([this] { onPictureLanded(); }));
    _watches.push_back(SmartObjectRasterCache::instance().addListener([this] { onPictureLanded(); }));
    _watches.push_back(SmartFilterRasterCache::instance().addListener([this] { onPictureLanded(); }));
}

std::optional<WrapContourCache::Key> WrapContourCache::keyOf(const EditorLayer& layer) const {
    std::optional<OutlineBody> body = outlineBodyOf(layer);
    if (!body) return std::nullopt;
    Key key{std::move(body->picture), body->source, body->placed, layer.bounds(), nullptr, QRectF()};
    if (const std::optional<ActiveMask> active = activeMaskOf(layer)) {
        // Asking also starts the alpha's encode; its landing is heard in onMaskLanded.
        key.maskAlpha =
            LayerMaskCache::instance().getEffectiveAlpha(layer.id(), *active->mask, maskDrawnScale(layer, *active));
        // Without an alpha the key describes the unmasked body. Once the alpha is there the
        // pointer differs, so the old entry no longer matches.
        if (key.maskAlpha) key.maskPlaced = maskDestRectOf(layer, *active->mask, active->anchor);
    }
    return key;
}

std::optional<std::vector<QPolygonF>> WrapContourCache::polygonsFor(const EditorLayer& layer) {
    const std::optional<Key> key = keyOf(layer);
    if (!key) {
        // Layers of other types never get a body, so they are not made to wait for one.
        if (hasOutlineBody(layer)) _waiting.insert(layer.id());
        return std::nullopt;
    }
    _waiting.erase(layer.id());
    const auto found = _entries.find(layer.id());
    // This also answers while the outline is still being made: the key matches, the polygons are
    // not set, and no second computation starts.
    if (found != _entries.end() && found->second.key == *key) return found->second.polygons;
    // Stored before compute starts, since compute looks for this entry when it finishes. Unset
    // polygons mean "not made yet"; an empty list is a finished outline of a body with no opaque
    // pixels.
    _entries[layer.id()] = Entry{*key, activeMaskOf(layer).has_value(), std::nullopt};
    static_cast<void>(compute(layer.id(), *key));
    return std::nullopt;
}

// Both parameters are taken by value because polygonsFor does not wait: the coroutine goes on
// after the caller's key and layer reference are gone.
Task<void> WrapContourCache::compute(std::string layerId, Key key) {
    const QRectF bounds = key.bounds;
    // Written as negations so that NaN is turned away as well. The entry stays without polygons,
    // and polygonsFor does not try again until the key changes.
    if (!(bounds.width() > 0) || !(bounds.height() > 0)) co_return;
    // The longer side fills the raster: a 1024 x 300 box gives scale 0.25 and 256 x 75 pixels. A
    // very thin box still gets one pixel across.
    const double scale = kRasterSide / std::max(bounds.width(), bounds.height());
    const int width = std::max(1, int(std::ceil(bounds.width() * scale)));
    const int height = std::max(1, int(std::ceil(bounds.height() * scale)));
    // A failure is caught on the worker; the job and its task are named, so no temporary of the
    // awaited expression lives across the suspension.
    auto outline = std::make_shared<Outline>();
    // The pool's jobs take and return bytes, which are left empty here; the result travels through
    // the shared outline. The job works on its own copy of the key and touches no member of the
    // cache.
    std::function<QByteArray(QByteArray)> job = [key, width, height, scale, outline](QByteArray) {
        try {
            outline->polygons = rowHullPolygons(outlineRaster(key.picture, key.source, key.placed, key.bounds,
                                                              key.maskAlpha, key.maskPlaced, width, height, scale));
        } catch (const std::exception& error) {
            outline->failure = error.what();
        }
        return QByteArray();
    };
    Task<QByteArray> running = WorkerPool::shared().run(std::move(job), QByteArray());
    co_await running;
    // Looked up again after the suspension: meanwhile the entry may have been removed, or replaced
    // for a layer that has changed, and an outdated outline must not overwrite the newer entry.
    const auto entry = _entries.find(layerId);
    const bool current = entry != _entries.end() && entry->second.key == key;
    if (!outline->failure.empty()) {
        logWarning("[wrap]", "WrapContourCache: contour for " + layerId + " failed: " + outline->failure);
        // With the entry gone, the next ask starts afresh instead of finding a match that never
        // gets its polygons.
        if (current) _entries.erase(entry);
        co_return;
    }
    if (!current) co_return;
    // Undoes the raster's mapping: with scale 0.25 and left 100, raster x = 64 becomes 356.
    for (QPolygonF& polygon : outline->polygons)
        for (QPointF& point : polygon)
            point = QPointF(point.x() / scale + bounds.left(), point.y() / scale + bounds.top());
    entry->second.polygons = std::move(outline->polygons);
    // Raised before the notice, so a listener that wraps at once already passes the new number to
    // applyTextWrap.
    ++_generation;
    notifyListeners();
}

void WrapContourCache::onMaskLanded() {
    // The entries stay: the next ask sees the new alpha in its key and computes again.
    if (std::none_of(_entries.begin(), _entries.end(), [](const auto& entry) { return entry.second.masked; })) return;
    ++_generation;
    notifyListeners();
}

void WrapContourCache::onPictureLanded() {
    if (_waiting.empty()) return;
    // Cleared before the notice: listeners may ask again at once, and layers still without a
    // picture then re-enter the set. Clearing afterwards would lose them.
    _waiting.clear();
    ++_generation;
    notifyListeners();
}

// Has a side effect through polygonsFor: each outline the pass asks for and does not find is
// started here.
std::optional<std::vector<LayerPtr>> WrapContourCache::applyTextWrapCached(const std::vector<LayerPtr>& layers) {
    return applyTextWrap(layers, _generation, [this](const EditorLayer& layer) { return polygonsFor(layer); });
}

// Contour wrapping on a group passes down to its descendants, so an image with no wrap of its own
// is needed when a group above it has it. A hidden layer is skipped along with everything inside
// it, and a group itself is never listed.
void WrapContourCache::collectNeeded(const std::vector<LayerPtr>& layers, bool inherited,
                                     std::vector<LayerPtr>& needed) const {
    for (const LayerPtr& layer : layers) {
        if (!layer->common().isVisible) continue;
        const bool own = layer->textWrap() != nullptr && layer->textWrap()->mode == TextWrapMode::contour;
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()))
            collectNeeded(group->children(), inherited || own, needed);
        else if ((own || inherited) && hasOutlineBody(*layer))
            needed.push_back(layer);
    }
}

Task<void> WrapContourCache::ensure(std::vector<LayerPtr> layers) {
    std::vector<LayerPtr> needed;
    collectNeeded(layers, false, needed);
    for (const LayerPtr& layer : needed) {
        // An export wraps before its pictures are warmed: ready what the outlines need.
        Task<void> readying = readyForOutline(layer);
        co_await std::move(readying);
        // Taken only after the readying, which can bring in a new picture or alpha; an earlier key
        // would already be out of date.
        const std::optional<Key> key = keyOf(*layer);
        if (!key) continue;
        const auto found = _entries.find(layer->id());
        // Unlike in polygonsFor, a matching entry without polygons is not enough: its computation
        // was started elsewhere and cannot be awaited from here, so the outline is computed again.
        if (found != _entries.end() && found->second.key == *key && found->second.polygons) continue;
        _entries[layer->id()] = Entry{*key, activeMaskOf(*layer).has_value(), std::nullopt};
        Task<void> computing = compute(layer->id(), *key);
        co_await std::move(computing);
    }
}

// A computation under way for the layer finds no entry when it ends and drops its result. The
// generation moves only if an entry existed, and listeners are not told.
void WrapContourCache::remove(const std::string& layerId) {
    _waiting.erase(layerId);
    if (_entries.erase(layerId) > 0) ++_generation;
}

void WrapContourCache::clear() {
    _waiting.clear();
    // Checked before the entries go, so clearing an empty cache leaves the generation as it was.
    if (!_entries.empty()) ++_generation;
    _entries.clear();
}

}  // namespace vd
