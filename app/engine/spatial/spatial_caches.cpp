/*
 * Keeps shadow pictures and camera poses in maps keyed by group id, one shared instance per cache.
 * Storing is silent, while dropping entries notifies listeners, and only when something was really
 * dropped, so repeated removes and clears cause no extra notifications.
 */
#include "engine/spatial/spatial_caches.h"

namespace vd {

SpatialShadowCache& SpatialShadowCache::instance() {
    static SpatialShadowCache cache;
    return cache;
}

// The pointer leads into the map itself. Puts for other groups leave it valid, as std::map nodes
// do not move, but removing this group or clearing the cache leaves it dangling.
const std::map<std::string, ImagePtr>* SpatialShadowCache::shadowsOf(const std::string& groupId) const {
    const auto found = _shadows.find(groupId);
    return found == _shadows.end() ? nullptr : &found->second;
}

void SpatialShadowCache::put(const std::string& groupId, const std::string& key, ImagePtr image) {
    _shadows[groupId][key] = std::move(image);
}

void SpatialShadowCache::remove(const std::string& groupId) {
    if (_shadows.erase(groupId) > 0) notifyListeners();
}

void SpatialShadowCache::clear() {
    if (_shadows.empty()) return;
    _shadows.clear();
    notifyListeners();
}

SpatialPosePreviewCache& SpatialPosePreviewCache::instance() {
    static SpatialPosePreviewCache cache;
    return cache;
}

const SpatialCamera* SpatialPosePreviewCache::poseOf(const std::string& groupId) const {
    const auto found = _poses.find(groupId);
    return found == _poses.end() ? nullptr : &found->second;
}

void SpatialPosePreviewCache::put(const std::string& groupId, const SpatialCamera& pose) {
    _poses[groupId] = pose;
}

void SpatialPosePreviewCache::remove(const std::string& groupId) {
    if (_poses.erase(groupId) > 0) notifyListeners();
}

void SpatialPosePreviewCache::clear() {
    if (_poses.empty()) return;
    _poses.clear();
    notifyListeners();
}

}  // namespace vd
