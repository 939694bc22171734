#include "engine/render3d/device/device_bake_cache.h"

#include "framework/logging/log.h"
#include "engine/render3d/device_bake_plan.h"
#include "engine/render3d/raster_lanes.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>

namespace vd {
namespace {

std::string uploadDigest(const Device3DBakeRequest& request) {
    return std::to_string(request.scene->serial) + "|" + std::to_string(request.texture ? request.texture->serial : 0) +
           "|" + request.environmentKey;
}

LaneFrameRequest frameRequest(const std::string& layerId, const Device3DBakeRequest& request, QSize size, double ssaa) {
    return LaneFrameRequest{layerId,      request.camera,    size.width(),      size.height(), request.screenMaterialIndex,
                            request.flatShade, ssaa, request.intensity, request.rotation};
}

}  // namespace

Device3DImageCache& Device3DImageCache::instance() {
    static Device3DImageCache cache;
    return cache;
}

Device3DImageCache::Device3DImageCache() = default;
Device3DImageCache::~Device3DImageCache() = default;

std::shared_ptr<const QImage> Device3DImageCache::imageFor(const std::string& layerId, Device3DBakeRequestPtr request) {
    Entry& entry = _entries[layerId];
    if (entry.generation == 0) entry.generation = ++_generations;
    entry.pending = std::move(request);
    if (entry.baked != entry.pending->signature && !entry.baking) {
        entry.baking = true;
        entry.idle = std::make_shared<QPromise<void>>();
        entry.idle->start();
        static_cast<void>(bakeLoop(layerId, entry.generation));
    }
    return picture(layerId);
}

Task<void> Device3DImageCache::settle(std::string layerId) {
    const auto it = _entries.find(layerId);
    if (it == _entries.end() || !it->second.baking || !it->second.idle) co_return;
    QFuture<void> idle = it->second.idle->future();
    co_await idle;
}

Device3DImageCache::Entry* Device3DImageCache::current(const std::string& layerId, uint64_t generation) {
    const auto it = _entries.find(layerId);
    return it != _entries.end() && it->second.generation == generation ? &it->second : nullptr;
}

void Device3DImageCache::store(const std::string& layerId, std::vector<uint8_t> rgba, QSize size,
                               const std::optional<std::array<int, 3>>& silhouette, bool keepOldSilhouette) {
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(rgba));
    // The picture reads the shared bytes in place; the last picture to go frees them.
    auto image = std::make_shared<const QImage>(
        bytes->data(), size.width(), size.height(), size.width() * 4, QImage::Format_RGBA8888_Premultiplied,
        [](void* held) { delete static_cast<std::shared_ptr<std::vector<uint8_t>>*>(held); },
        new std::shared_ptr<std::vector<uint8_t>>(bytes));
    {
        const MutexLock lock(_picturesMutex);
        _pictures[layerId] = std::move(image);
        if (silhouette)
            _silhouettes[layerId] = *silhouette;
        else if (!keepOldSilhouette)
            _silhouettes.erase(layerId);
    }
    notifyListeners();
}

Task<void> Device3DImageCache::bakeLoop(std::string layerId, uint64_t generation) {
    RasterLanes& lanes = RasterLanes::instance();
    try {
        for (;;) {
            Entry* entry = current(layerId, generation);
            if (!entry || !entry->pending || entry->pending->signature == entry->baked) break;
            const Device3DBakeRequestPtr request = entry->pending;
            auto upload = std::make_shared<const LaneUpload>(
                LaneUpload{RenderScene::fromScene(*request->scene), request->texture, request->environment});
            lanes.ensureUploaded(layerId, uploadDigest(*request), std::move(upload));
            if (entry->previewed != request->signature && device3dNeedsQuickPass(request->size, request->draft)) {
                entry->previewed = request->signature;
                const QSize size = device3dQuickPassSize(request->size);
                Task<LaneFrame> previewing = lanes.render(frameRequest(layerId, *request, size, 1));
                LaneFrame preview = co_await std::move(previewing);
                entry = current(layerId, generation);
                if (!entry) break;
                if (preview.rgba && entry->pending == request)
                    store(layerId, std::move(*preview.rgba), size, preview.silhouette, true);
                continue;
            }
            const double ssaa = device3dSsaaFactor(request->size, request->draft);
            Task<LaneFrame> baking = lanes.render(frameRequest(layerId, *request, request->size, ssaa));
            LaneFrame frame = co_await std::move(baking);
            entry = current(layerId, generation);
            if (!entry || !frame.rgba) break;
            entry->baked = request->signature;
            store(layerId, std::move(*frame.rgba), request->size, frame.silhouette, false);
        }
    } catch (const std::exception& error) {
        logWarning("[device3d]", "Device3D bake failed for " + layerId + ": " + error.what());
    }
    if (Entry* entry = current(layerId, generation)) {
        entry->baking = false;
        if (entry->idle) entry->idle->finish();
        entry->idle.reset();
    }
}

std::shared_ptr<const QImage> Device3DImageCache::picture(const std::string& layerId) const {
    const MutexLock lock(_picturesMutex);
    const auto it = _pictures.find(layerId);
    return it == _pictures.end() ? nullptr : it->second;
}

std::optional<std::array<int, 3>> Device3DImageCache::silhouetteFor(const std::string& layerId) const {
    const MutexLock lock(_picturesMutex);
    const auto it = _silhouettes.find(layerId);
    if (it == _silhouettes.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> Device3DImageCache::bakedSignature(const std::string& layerId) const {
    const auto it = _entries.find(layerId);
    return it == _entries.end() ? std::nullopt : it->second.baked;
}

void Device3DImageCache::remove(const std::string& layerId) {
    if (const auto it = _entries.find(layerId); it != _entries.end()) {
        if (it->second.idle) it->second.idle->finish();
        _entries.erase(it);
    }
    {
        const MutexLock lock(_picturesMutex);
        _pictures.erase(layerId);
        _silhouettes.erase(layerId);
    }
    RasterLanes::instance().drop(layerId);
}

void Device3DImageCache::clear() {
    for (auto& [id, entry] : _entries)
        if (entry.idle) entry.idle->finish();
    _entries.clear();
    {
        const MutexLock lock(_picturesMutex);
        _pictures.clear();
        _silhouettes.clear();
    }
    RasterLanes::instance().shutdown();
}

}  // namespace vd
