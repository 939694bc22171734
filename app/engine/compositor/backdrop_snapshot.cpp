#include "engine/compositor/backdrop_snapshot.h"

#include "engine/compositor/canvas_render_context.h"
#include "engine/compositor/layer_geometry.h"
#include "engine/compositor/sibling_compositor.h"
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/overlay/magnifier_layer.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

constexpr double kFullSnapshotPixels = 3.2e7;

// ceil(length x scale) in 64 bits; 0 for anything not finite or not positive.
std::int64_t pixelSide(double length, double scale) {
    const double side = std::ceil(length * scale);
    return std::isfinite(side) && side > 0 ? static_cast<std::int64_t>(std::min(side, 1e12)) : 0;
}

std::string regionTag(std::string_view tag, const QRectF& region) {
    const auto number = [](double v) { return QString::number(v).toStdString(); };
    return std::string(tag) + "|r=" + number(region.left()) + "," + number(region.top()) + "," +
           number(region.width()) + "," + number(region.height());
}

// What the context changes in the layers' pictures beyond the layers themselves: the light their
// effects follow, the density their rasters are made at and the layer being edited (left out).
std::string contextTag(const LayerRenderContext& context, const std::optional<std::string>& editingLayerId) {
    std::string tag = "|rs=" + QString::number(context.rasterScale).toStdString();
    if (context.globalLight) tag += "|gl=" + context.globalLight->toString();
    if (editingLayerId) tag += "|e=" + *editingLayerId;
    return tag;
}

SnapshotIdentities identitiesOf(const std::vector<LayerPtr>& layers, std::size_t index, const BackdropBase* base) {
    SnapshotIdentities identities(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(index));
    if (base) identities.push_back(base->identity);
    return identities;
}

bool getsBackdrop(const EditorLayer& layer) {
    const std::optional<LayerMaterial>& material = layer.common().material;
    return (material && material->get<GlassMaterial>()) || dynamic_cast<const MagnifierLayer*>(&layer);
}

}  // namespace

double snapshotRasterScale(QSizeF size) {
    const double area = size.width() * size.height();
    if (!(area > 0)) return 1;
    const double requested = CanvasRenderContext::instance().rasterScale();
    if (requested == 1) return 1;
    const double upper = std::max(1.0, std::min(4.0, std::sqrt(kFullSnapshotPixels / area)));
    return std::clamp(std::isnan(requested) ? 1.0 : requested, 0.5, upper);
}

std::optional<BackdropSnapshot> snapshotBelow(const std::vector<LayerPtr>& layers, std::size_t index, QSizeF size,
                                              const LayerRenderContext& context,
                                              const std::optional<std::string>& editingLayerId,
                                              const SnapshotRequest& request) {
    index = std::min(index, layers.size());
    if (index == 0 && !request.base) return std::nullopt;
    const double scale = request.region ? request.regionScale : snapshotRasterScale(size);
    const QSizeF covered = request.region ? request.region->size() : size;
    const std::int64_t width = pixelSide(covered.width(), scale), height = pixelSide(covered.height(), scale);
    if (width <= 0 || height <= 0) return std::nullopt;
    if (width * height > (std::int64_t(1) << 28))
        throw std::runtime_error("A backdrop snapshot of " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels is too large");

    SnapshotIdentities identities = identitiesOf(layers, index, request.base);
    const std::string tag = (request.region ? regionTag(request.tag, *request.region) : std::string(request.tag)) +
                            contextTag(context, editingLayerId);
    BackdropSnapshotCache& cache = BackdropSnapshotCache::instance();
    const std::string key = BackdropSnapshotCache::keyFor(size, identities, tag, scale);
    if (!context.bypassLayerCaches)
        if (ImagePtr cached = cache.get(key, identities)) return BackdropSnapshot{std::move(cached), false};

    QImage picture(int(width), int(height), QImage::Format_RGBA8888_Premultiplied);
    if (picture.isNull()) throw std::runtime_error("Out of memory for a backdrop snapshot");
    picture.fill(Qt::transparent);
    {
        Canvas canvas(picture);
        if (scale != 1) canvas.scale(scale);
        if (request.region) canvas.translate(-request.region->left(), -request.region->top());
        if (request.base && request.base->painter) request.base->painter(canvas, size);
        const std::vector<LayerPtr> below(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(index));
        SiblingPaintOptions options;
        options.editingLayerId = editingLayerId;
        options.enableBackdrop = request.enableBackdrop;
        paintLayerSiblings(canvas, below, size, context, options);
    }
    auto image = std::make_shared<const QImage>(std::move(picture));
    if (context.bypassLayerCaches) return BackdropSnapshot{std::move(image), true};
    cache.put(key, std::move(identities), image);
    return BackdropSnapshot{std::move(image), false};
}

std::optional<BackdropPack> buildBackdropFor(const EditorLayer& layer, const std::vector<LayerPtr>& layers,
                                             std::size_t index, QSizeF size, const LayerRenderContext& context,
                                             const std::optional<std::string>& editingLayerId) {
    if (!getsBackdrop(layer)) return std::nullopt;
    SnapshotRequest request;
    request.tag = "glass";
    request.enableBackdrop = false;
    std::optional<BackdropSnapshot> snapshot = snapshotBelow(layers, index, size, context, editingLayerId, request);
    if (!snapshot) return std::nullopt;
    return BackdropPack{std::move(snapshot->image), snapshot->owned, QRectF(QPointF(0, 0), size),
                        transformedAabb(layer)};
}

}  // namespace vd
