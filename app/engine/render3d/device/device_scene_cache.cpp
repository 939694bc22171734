/*
 * Loads one model per layer in the background and records the outcome in that layer's entry. load
 * marks the entry as loading, parses on the queue, and hands the result to keep, which stores it
 * only if the entry still carries the same generation. Listeners are told next, and then the gate
 * releases callers waiting for the same bytes.
 */
#include "engine/render3d/device/device_scene_cache.h"

#include "framework/async/serial_queue.h"
#include "framework/logging/log.h"

namespace vd {

Device3DSceneCache& Device3DSceneCache::instance() {
    static Device3DSceneCache cache;
    return cache;
}

Device3DSceneCache::Device3DSceneCache() : _queue(std::make_unique<SerialQueue>()) {}
Device3DSceneCache::~Device3DSceneCache() = default;

void Device3DSceneCache::ensureLoaded(const std::string& layerId, const SharedBytes& bytes) {
    const auto it = _entries.find(layerId);
    if (it != _entries.end() && it->second.source == bytes &&
        (it->second.scene || it->second.loading || it->second.failed))
        return;
    static_cast<void>(load(layerId, bytes));
}

Task<ScenePtr> Device3DSceneCache::load(std::string layerId, SharedBytes bytes) {
    if (!bytes) co_return nullptr;
    Entry& entry = _entries[layerId];
    if (entry.source == bytes && entry.loading) {
        // A copy of the gate keeps it alive while waiting, since the entry may be erased
        // meanwhile; for the same reason the entry is looked up anew afterwards.
        const std::shared_ptr<OneShotGate> landed = entry.landed;
        co_await *landed;
        const auto it = _entries.find(layerId);
        co_return it != _entries.end() && it->second.source == bytes ? it->second.scene : nullptr;
    }
    if (entry.source == bytes && (entry.scene || entry.failed)) co_return entry.scene;
    entry.source = bytes;
    entry.loading = true;
    entry.failed = false;
    // The counter belongs to the whole cache, so a layer removed and added again cannot meet the
    // number of its earlier load.
    const uint64_t generation = entry.generation = ++_generations;
    const auto landed = entry.landed = std::make_shared<OneShotGate>();
    Device3DParse parsed;
    try {
        // The task owns its bytes and the parse store, so neither depends on the entry surviving.
        Task<Device3DParse> parsing = _queue->run([bytes, parses = _parses] { return parses->parse(bytes); });
        parsed = co_await std::move(parsing);
    } catch (const std::exception& failure) {
        parsed = Device3DParse{nullptr, failure.what(), true};
    }
    const ScenePtr scene = keep(layerId, generation, parsed) ? parsed.scene : nullptr;
    // Opened even when keep refused the result, or those waiting on an overtaken load would never
    // resume.
    landed->open();
    co_return scene;
}

bool Device3DSceneCache::keep(const std::string& layerId, uint64_t generation, const Device3DParse& parsed) {
    const auto it = _entries.find(layerId);
    // Removed, cleared or overtaken by a newer load meanwhile: nothing is kept.
    if (it == _entries.end() || it->second.generation != generation) return false;
    it->second.loading = false;
    if (parsed.scene) {
        it->second.scene = parsed.scene;
        it->second.error.clear();
    } else {
        it->second.failed = true;
        it->second.error = parsed.error;
        if (parsed.first)
            logWarning("[device3d]", "Device3D: failed to load model for " + layerId + ": " + parsed.error);
    }
    // Told last, when the entry is complete; the iterator is not used after listeners have run.
    notifyListeners();
    return true;
}

bool Device3DSceneCache::isFor(const std::string& layerId, const SharedBytes& bytes) const {
    const auto it = _entries.find(layerId);
    return it != _entries.end() && it->second.source == bytes;
}

ScenePtr Device3DSceneCache::scene(const std::string& layerId) const {
    const auto it = _entries.find(layerId);
    return it == _entries.end() ? nullptr : it->second.scene;
}

std::string Device3DSceneCache::loadError(const std::string& layerId) const {
    const auto it = _entries.find(layerId);
    return it == _entries.end() ? std::string() : it->second.error;
}

void Device3DSceneCache::remove(const std::string& layerId) {
    _entries.erase(layerId);
}

void Device3DSceneCache::clear() {
    _entries.clear();
    // This also forgets remembered refusals, which remove leaves in place.
    _parses->clear();
}

}  // namespace vd
