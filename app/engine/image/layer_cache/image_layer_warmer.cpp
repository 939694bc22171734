/*
 * Fills the caches that picture painting reads, before a flatten paints. Material textures load
 * first, then a still's decode or an animated layer's poster, then, for stills only, the grade's
 * tables; each step is awaited before the next begins. The install function registers the painter
 * and this warmer together and returns one subscription that takes both out again.
 */
#include "engine/image/layer_cache/image_layer_warmer.h"

#include "framework/logging/log.h"
#include "layers/base/layer_render_context.h"
#include "layers/group/group_layer.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/image/layer_cache/image_layer_painter.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "engine/image/textures/material_texture_cache.h"
#include <algorithm>

namespace vd {
namespace {

Task<void> warmBytes(std::string layerId, QByteArray bytes, double drawnScale) {
    ImageLayerCache& cache = ImageLayerCache::instance();
    // Nothing is decoded for empty bytes, nor when the cache already holds this id with these
    // bytes at this scale.
    if (bytes.isEmpty() || cache.holdsBytes(layerId, bytes, drawnScale)) co_return;
    Task<ImagePtr> decoding = cache.decodeAndCache(std::move(layerId), std::move(bytes), drawnScale);
    co_await decoding;
}

// What the warmed render draws the picture at, or any render of the document, if more: the
// groups' and the layer's own stretches times the larger raster scale.
double warmedScale(const WarmRecord& record, const ImageLayer& layer) {
    double stretch = std::max(record.rasterScale, kMaxPictureRasterScale) * layer.ownStretch();
    // Stretches multiply: a layer stretch of 2 inside a group stretch of 1.5 makes 3 times the
    // larger raster scale, which the layer then turns into its drawn scale.
    for (const auto& group : record.ancestors) stretch *= planeStretch(group->common().transform);
    return layer.drawnScale(stretch);
}

// The grade's tables, so that a flatten draws the layer graded in its one pass.
Task<void> warmGradeTables(std::string layerId, ImageAdjustments adjustments) {
    if (adjustments.lutId) {
        Task<ImagePtr> loading = LutTextureCache::instance().ensure(*adjustments.lutId);
        co_await loading;
    }
    // The table is kept under the layer id, the key ToneCurveLutCache::get reads. Identity curves
    // change no colour, so they get no table.
    if (adjustments.toneCurves && !adjustments.toneCurves->isIdentity()) {
        Task<ImagePtr> building = ToneCurveLutCache::instance().ensure(std::move(layerId), *adjustments.toneCurves);
        co_await building;
    }
}

// The pictures of a texture material; one that cannot be had leaves the layer without it.
Task<void> warmMaterialTextures(std::optional<LayerMaterial> material) {
    const TextureMaterial* texture = material ? material->get<TextureMaterial>() : nullptr;
    if (!texture) co_return;
    std::vector<std::string> keys{texture->textureAssetPath};
    if (texture->normalPath) keys.push_back(*texture->normalPath);
    if (texture->armPath) keys.push_back(*texture->armPath);
    for (std::string& key : keys) {
        if (key.empty()) continue;
        // The catch sits inside the loop, so one unavailable picture does not keep the others from
        // loading.
        try {
            Task<MaterialTextureCache::Texture> loading = MaterialTextureCache::instance().ensure(std::move(key));
            co_await loading;
        } catch (const MaterialTextureUnavailable& error) {
            logDebug("[image]", error.what());
        }
    }
}

}  // namespace

Task<void> warmAnimatedPoster(const AnimatedImageLayer& layer) {
    // The poster is decoded for a scale of 1, whatever raster scale or group stretch the record
    // carries.
    Task<void> warming = warmBytes(layer.id(), layer.posterBytes(), 1);
    co_await warming;
}

// The record is taken by value so that the coroutine itself holds the layer across its
// suspensions; the raw pointers below point into it.
Task<void> warmImageLayer(WarmRecord record) {
    Task<void> materials = warmMaterialTextures(record.layer->common().material);
    co_await materials;
    if (const auto* still = dynamic_cast<const ImageLayer*>(record.layer.get())) {
        Task<void> warming = warmBytes(still->id(), still->sourceBytes(), warmedScale(record, *still));
        co_await warming;
        Task<void> tables = warmGradeTables(still->id(), still->fields().adjustments);
        co_await tables;
    } else if (const auto* animated = dynamic_cast<const AnimatedImageLayer*>(record.layer.get())) {
        Task<void> warming = warmAnimatedPoster(*animated);
        co_await warming;
    }
}

Subscription installImageLayerPainting() {
    setLayerBodyPainter(ImageLayer::kind, &paintImageLayerBody);
    Subscription warmers = installExportCacheWarmers(ExportCacheWarmers{.warmLayer = &warmImageLayer});
    return Subscription([warmers = std::make_shared<Subscription>(std::move(warmers))] {
        setLayerBodyPainter(ImageLayer::kind, nullptr);
        warmers->close();
    });
}

}  // namespace vd
