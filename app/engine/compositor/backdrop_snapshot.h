// Backdrop snapshots: a picture of what lies below a layer in its sibling list (the siblings
// painted before it, over an optional base beneath them all), for the blend modes the canvas
// lacks, blend-if and channel limits, adjustments, glass and magnifiers. Recorded while the list
// paints and rastered where the picture plays (made at once for the callers that ask for the
// image), kept in the snapshot cache unless the render bypasses caches.
#pragma once

#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "engine/image/decode/srgb_decode.h"
#include "framework/canvas/lazy_image.h"
#include "framework/canvas/picture.h"
#include "layers/base/editor_layer.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Canvas;
struct LayerRenderContext;

// What lies beneath the first layer of the top-level list (the document background).
struct BackdropBase {
    std::function<void(Canvas& canvas, QSizeF size)> painter;
    // What the base shows, by object: part of the snapshot keys.
    std::shared_ptr<const void> identity;
};

struct BackdropSnapshot {
    ImagePtr image;
    // True when no cache holds the picture (a bypassed render): it is the caller's alone.
    bool owned = false;
};

// The backdrop a glass material or a magnifier is painted over: the kept picture when the cache
// had one, else the snapshot rastered where the picture plays (once, by its first reader).
struct BackdropPack {
    ImagePtr image;
    std::shared_ptr<const LazyImage> later;
    QRectF backdropWorldRect;  // the document rectangle the image covers
    QRectF bodyWorldRect;      // the layer's transformed box
};

struct SnapshotRequest {
    std::string_view tag;  // "blend", "adjust" or "glass"
    bool enableBackdrop = true;
    const BackdropBase* base = nullptr;
    // A document rectangle to cover instead of the whole document, with its raster scale.
    std::optional<QRectF> region{};
    double regionScale = 1;
};

// Where a snapshot's pixels come from and where they are kept.
struct SnapshotPlan {
    QSize pixels;
    double scale = 1;
    QPointF origin;  // the document point at the top-left pixel
    bool keep = true;
    std::string key;
    SnapshotIdentities identities;
    std::uint64_t generation = 0;  // the cache's when the plan was made
};

// A snapshot made at recording to be rastered at playback: the kept picture when the cache had
// one, else the siblings and base recorded onto the snapshot's pixels. Values only.
struct DeferredSnapshot {
    SnapshotPlan plan;
    ImagePtr kept;
    Picture below;

    // The kept picture, else the recording rastered (and kept unless the render bypasses caches
    // or the cache was cleared meanwhile). Any thread.
    BackdropSnapshot image() const;
};

// The picture of layers[0, index) over the base; none when nothing lies below or the picture
// would have no pixels.
std::optional<BackdropSnapshot> snapshotBelow(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                              const LayerRenderContext& context,
                                              const std::optional<std::string>& editingLayerId,
                                              const SnapshotRequest& request);

// As snapshotBelow, recorded now and rastered when image() is asked (at playback): the
// recording thread only records the layers below.
std::optional<DeferredSnapshot> recordSnapshotBelow(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                                    const LayerRenderContext& context,
                                                    const std::optional<std::string>& editingLayerId,
                                                    const SnapshotRequest& request);

// The raster scale of a full-document snapshot: the render's raster scale, kept between 0.5 and
// what holds the picture near 32,000,000 pixels (at most 4, at least 1).
double snapshotRasterScale(QSizeF size);

// The backdrop of a glass-material or magnifier layer; none for any other layer. Only the layers
// below are recorded here.
std::optional<BackdropPack> buildBackdropFor(const EditorLayer& layer, const std::vector<LayerPtr>& layers,
                                             std::size_t index, QSizeF size, const LayerRenderContext& context,
                                             const std::optional<std::string>& editingLayerId);

}  // namespace vd
