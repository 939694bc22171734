/*
 * Makes pictures of the layers below a given one, either at once or as a recording to be rastered
 * later. planSnapshot first settles scale, pixel size, origin and cache key; the cache is then
 * asked, and only a miss leads to painting. snapshotBelow paints straight into an image, while
 * recordSnapshotBelow records the same painting and DeferredSnapshot::image plays it. Both ways
 * share the plan, the transform and paintBelow, so their results can stand in for each other under
 * one key. buildBackdropFor wraps the deferred form for layers that show what lies behind them.
 */
#include "engine/compositor/backdrop_snapshot.h"

#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/sibling_compositor.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/magnifier_layer.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// Pixel budget that limits how far snapshotRasterScale may enlarge a snapshot.
constexpr double kFullSnapshotPixels = 3.2e7;

// ceil(length x scale) in 64 bits; 0 for anything not finite or not positive.
std::int64_t pixelSide(double length, double scale) {
    // Rounded up so that a partly covered last pixel is kept: 100.2 at scale 1.5 is 150.3, which
    // gives 151.
    const double side = std::ceil(length * scale);
    return std::isfinite(side) && side > 0 ? static_cast<std::int64_t>(std::min(side, 1e12)) : 0;
}

// Gives each region its own cache key: "glass" over a 300 x 200 region at (10, 20) becomes
// "glass|r=10,20,300,200".
std::string regionTag(std::string_view tag, const QRectF& region) {
    const auto number = [](double v) { return QString::number(v).toStdString(); };
    return std::string(tag) + "|r=" + number(region.left()) + "," + number(region.top()) + "," +
           number(region.width()) + "," + number(region.height());
}

// What the context changes in the layers' pictures beyond the layers themselves: the light their
// effects follow, the density their rasters are made at and the layer being edited (left out).
std::string contextTag(const LayerRenderContext& context, const std::optional<std::string>& editingLayerId) {
    // Each part is added only when it applies, apart from the scale: density 2 while editing layer
    // "a" without a global light gives "|rs=2|e=a".
    std::string tag = "|rs=" + QString::number(context.rasterScale).toStdString();
    if (context.globalLight) tag += "|gl=" + context.globalLight->toString();
    if (editingLayerId) tag += "|e=" + *editingLayerId;
    return tag;
}

// The layers before index in list order, then the base. index must not exceed the list's size;
// planSnapshot clamps it before calling.
SnapshotIdentities identitiesOf(const std::vector<LayerPtr>& layers, std::size_t index, const BackdropBase* base) {
    SnapshotIdentities identities(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(index));
    if (base) identities.push_back(base->identity);
    return identities;
}

bool getsBackdrop(const EditorLayer& layer) {
    const std::optional<LayerMaterial>& material = layer.common().material;
    return (material && material->get<GlassMaterial>()) || dynamic_cast<const MagnifierLayer*>(&layer);
}

// Where a snapshot's pixels come from and where they are kept; none when it would have none.
std::optional<SnapshotPlan> planSnapshot(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                         const LayerRenderContext& context,
                                         const std::optional<std::string>& editingLayerId,
                                         const SnapshotRequest& request) {
    index = std::min(index, layers.size());
    // A base alone is enough for a snapshot, so even the bottom layer gets one when a base is
    // given.
    if (index == 0 && !request.base) return std::nullopt;
    SnapshotPlan plan;
    // A region comes with its own scale, which is used as it is; the pixel budget applies to
    // whole-document snapshots.
    plan.scale = request.region ? request.regionScale : snapshotRasterScale(size);
    const QSizeF covered = request.region ? request.region->size() : size;
    const std::int64_t width = pixelSide(covered.width(), plan.scale), height = pixelSide(covered.height(), plan.scale);
    if (width <= 0 || height <= 0) return std::nullopt;
    // The limit is 268,435,456 pixels and is itself allowed: 16384 x 16384 passes, one more row
    // throws.
    if (width * height > (std::int64_t(1) << 28))
        throw std::runtime_error("A backdrop snapshot of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is too large");
    plan.pixels = QSize(int(width), int(height));
    if (request.region) plan.origin = request.region->topLeft();
    plan.keep = !context.bypassLayerCaches;
    plan.identities = identitiesOf(layers, index, request.base);
    const std::string tag = (request.region ? regionTag(request.tag, *request.region) : std::string(request.tag)) +
                            contextTag(context, editingLayerId);
    plan.key = BackdropSnapshotCache::keyFor(size, plan.identities, tag, plan.scale);
    // Read at planning, before anything is painted, and handed to putIfCurrent with the finished
    // picture, so the cache can compare it with its generation at that later time.
    plan.generation = BackdropSnapshotCache::instance().generation();
    return plan;
}

// Null on a miss and also when the plan bypasses the cache; callers treat both as a picture still
// to be painted.
ImagePtr keptSnapshot(const SnapshotPlan& plan) {
    return plan.keep ? BackdropSnapshotCache::instance().get(plan.key, plan.identities) : nullptr;
}

// The canvas set to take document units onto the plan's pixels.
void placeOnPlan(Canvas& canvas, const SnapshotPlan& plan) {
    // Scaling comes first so that the shift is in document units. With origin 100 and scale 2,
    // document x 150 lands on pixel (150 - 100) x 2 = 100.
    if (plan.scale != 1) canvas.scale(plan.scale);
    if (!plan.origin.isNull()) canvas.translate(-plan.origin.x(), -plan.origin.y());
}

// The plan's pixels painted by paint (in pixels), kept when the plan keeps them.
BackdropSnapshot rasterSnapshot(const SnapshotPlan& plan, const std::function<void(Canvas&)>& paint) {
    QImage picture(plan.pixels, QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull()) throw std::runtime_error("Out of memory for a backdrop snapshot");
    // A new QImage holds uninitialised memory, and paintBelow need not cover every pixel.
    picture.fill(Qt::transparent);
    {
        // The canvas lives in its own block so that it is gone before the picture it draws on is
        // moved away.
        Canvas canvas(picture);
        paint(canvas);
    }
    auto image = std::make_shared<const QImage>(std::move(picture));
    // The flag is true only for a picture that was not offered to the cache; pictures found there
    // carry false too.
    if (!plan.keep) return BackdropSnapshot{std::move(image), true};
    BackdropSnapshotCache::instance().putIfCurrent(plan.key, plan.identities, image, plan.generation);
    return BackdropSnapshot{std::move(image), false};
}

// The layers below and the base under them, painted in document units.
void paintBelow(Canvas& canvas, const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                const LayerRenderContext& context, const std::optional<std::string>& editingLayerId,
                const SnapshotRequest& request) {
    // The base goes down first, under the layers. It may lack a painter and still count towards
    // the key through its identity.
    if (request.base && request.base->painter) request.base->painter(canvas, size);
    // Cut off at index, so that the layer asking for the snapshot and those above it cannot appear
    // in it. The clamp is repeated because planSnapshot clamps only its own copy.
    const std::vector<LayerPtr> below(layers.begin(),
                                      layers.begin() + static_cast<std::ptrdiff_t>(std::min(index, layers.size())));
    SiblingPaintOptions options;
    options.editingLayerId = editingLayerId;
    options.enableBackdrop = request.enableBackdrop;
    paintLayerSiblings(canvas, below, size, context, options);
}

}  // namespace

BackdropSnapshot DeferredSnapshot::image() const {
    if (kept) return BackdropSnapshot{kept, false};
    // The cache is asked again, since another snapshot with the same key may have been stored
    // between recording and playback.
    if (const ImagePtr cached = keptSnapshot(plan)) return BackdropSnapshot{cached, false};
    // The recording already holds the transform from placeOnPlan; applying it here as well would
    // scale and shift twice. When the plan keeps nothing, each call rasters anew.
    return rasterSnapshot(plan, [this](Canvas& canvas) { below.playback(canvas); });
}

double snapshotRasterScale(QSizeF size) {
    const double area = size.width() * size.height();
    if (!(area > 0)) return 1;
    const double requested = CanvasRenderContext::instance().rasterScale();
    if (requested == 1) return 1;
    // For 4000 x 2000 the bound is sqrt(3.2e7 / 8e6) = 2, so a requested 3 becomes 2. It never
    // falls below 1, which leaves large documents at full size and keeps the clamp's range valid.
    const double upper = std::max(1.0, std::min(4.0, std::sqrt(kFullSnapshotPixels / area)));
    return std::clamp(std::isnan(requested) ? 1.0 : requested, 0.5, upper);
}

std::optional<BackdropSnapshot> snapshotBelow(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                              const LayerRenderContext& context,
                                              const std::optional<std::string>& editingLayerId,
                                              const SnapshotRequest& request) {
    const std::optional<SnapshotPlan> plan = planSnapshot(layers, index, size, context, editingLayerId, request);
    if (!plan) return std::nullopt;
    if (ImagePtr cached = keptSnapshot(*plan)) return BackdropSnapshot{std::move(cached), false};
    // Capturing by reference is sound here because rasterSnapshot runs the callback before it
    // returns.
    return rasterSnapshot(*plan, [&](Canvas& canvas) {
        placeOnPlan(canvas, *plan);
        paintBelow(canvas, layers, index, size, context, editingLayerId, request);
    });
}

std::optional<DeferredSnapshot> recordSnapshotBelow(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                                    const LayerRenderContext& context,
                                                    const std::optional<std::string>& editingLayerId,
                                                    const SnapshotRequest& request) {
    std::optional<SnapshotPlan> plan = planSnapshot(layers, index, size, context, editingLayerId, request);
    if (!plan) return std::nullopt;
    DeferredSnapshot deferred{.plan = std::move(*plan)};
    // Looked up through deferred.plan, as the local plan has been moved from. A hit skips the
    // recording and leaves below unset.
    deferred.kept = keptSnapshot(deferred.plan);
    if (deferred.kept) return deferred;
    // Recorded as the direct snapshot paints it: the same transform over the same pixels.
    PictureRecorder recorder;
    {
        // The recording bounds are in pixels, set before the transform. The block ends the canvas
        // before endRecording takes the picture.
        Canvas canvas(recorder, QRectF(QPointF(0, 0), QSizeF(deferred.plan.pixels)));
        placeOnPlan(canvas, deferred.plan);
        paintBelow(canvas, layers, index, size, context, editingLayerId, request);
    }
    deferred.below = recorder.endRecording();
    return deferred;
}

std::optional<BackdropPack> buildBackdropFor(const EditorLayer& layer, const std::vector<LayerPtr>& layers,
                                             std::size_t index, QSizeF size, const LayerRenderContext& context,
                                             const std::optional<std::string>& editingLayerId) {
    if (!getsBackdrop(layer)) return std::nullopt;
    SnapshotRequest request;
    // Recorded with enableBackdrop off, unlike adjustment snapshots, hence a tag of its own.
    request.tag = "glass";
    request.enableBackdrop = false;
    std::optional<DeferredSnapshot> snapshot =
        recordSnapshotBelow(layers, index, size, context, editingLayerId, request);
    if (!snapshot) return std::nullopt;
    BackdropPack pack{.image = snapshot->kept,
                      .backdropWorldRect = QRectF(QPointF(0, 0), size),
                      .bodyWorldRect = transformedAabb(layer)};
    // The pack carries either a ready image or a lazy one, never both. The snapshot is moved only
    // after its kept image has been copied into the pack, and the lazy image rasters it when first
    // needed.
    if (!pack.image)
        pack.later = std::make_shared<const LazyImage>(
            [below = std::make_shared<const DeferredSnapshot>(std::move(*snapshot))] { return *below->image().image; });
    return pack;
}

}  // namespace vd
