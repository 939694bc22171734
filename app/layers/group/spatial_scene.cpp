/*
 * Holds the value behaviour of a group's spatial scene: building it, comparing it, hashing it and
 * translating its enums to and from names. Name lookups in both directions share one table per
 * enum, so the two cannot drift apart. The constructor takes over the planes and depth bytes and
 * refuses planes that share a layer id. Comparison looks at everything, while the scene hash
 * samples only part of the data.
 */
#include "layers/group/spatial_scene.h"

#include "framework/values/hash_combine.h"

#include <array>
#include <set>
#include <stdexcept>

namespace vd {
namespace {

// Each name sits at the index equal to its enum value, so the tables must follow the order of the
// enums.
constexpr std::array<std::string_view, 3> kRoles{"background", "content", "subject"};
constexpr std::array<std::string_view, 5> kPresets{"orbit", "pushIn", "sway", "drift", "cinematic"};
constexpr std::array<std::string_view, 2> kLoops{"loop", "boomerang"};

// An exact, case-sensitive search; an unknown name gives none and leaves the fallback to the
// caller.
template <typename Enum, size_t N>
std::optional<Enum> byName(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

// The fixed number marks an absent id, so it normally hashes apart from an empty string.
size_t hashFocusPlane(const std::optional<std::string>& s) {
    return s ? std::hash<std::string>{}(*s) : 29;
}

// Two absent rectangles are equal, and an absent one differs from any present one. Edges and sizes
// are compared exactly because QRectF's own comparison is fuzzy.
bool sameRect(const std::optional<QRectF>& a, const std::optional<QRectF>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a ||
           (a->left() == b->left() && a->top() == b->top() && a->width() == b->width() && a->height() == b->height());
}

}  // namespace

std::string_view spatialPlaneRoleName(SpatialPlaneRole role) {
    return kRoles[static_cast<size_t>(role)];
}
std::optional<SpatialPlaneRole> spatialPlaneRoleFromName(std::string_view name) {
    return byName<SpatialPlaneRole>(kRoles, name);
}
std::string_view spatialMotionPresetName(SpatialMotionPreset preset) {
    return kPresets[static_cast<size_t>(preset)];
}
std::optional<SpatialMotionPreset> spatialMotionPresetFromName(std::string_view name) {
    return byName<SpatialMotionPreset>(kPresets, name);
}
std::string_view spatialLoopStyleName(SpatialLoopStyle style) {
    return kLoops[static_cast<size_t>(style)];
}
std::optional<SpatialLoopStyle> spatialLoopStyleFromName(std::string_view name) {
    return byName<SpatialLoopStyle>(kLoops, name);
}

// Written by hand for the rectangle's sake; a new field must be added here to take part in
// comparison.
bool SpatialPlane::operator==(const SpatialPlane& o) const {
    return layerId == o.layerId && role == o.role && z == o.z && order == o.order && baseTransform == o.baseTransform &&
           sameRect(safeTravelBounds, o.safeTravelBounds) && castsShadow == o.castsShadow;
}

size_t SpatialMotionSettings::hash() const {
    size_t h = hashCombine(static_cast<size_t>(preset), hashDouble(amount));
    h = hashCombine(h, hashDouble(durationSeconds));
    h = hashCombine(h, static_cast<size_t>(loopStyle));
    return hashCombine(h, hashFocusPlane(focusPlaneId));
}

size_t SpatialStudioSettings::hash() const {
    size_t h = hashCombine(hashDouble(lightAngleDegrees), shadowsEnabled ? 1 : 0);
    h = hashCombine(h, hashDouble(shadowStrength));
    h = hashCombine(h, hashDouble(shadowSoftness));
    h = hashCombine(h, hashFocusPlane(focusPlaneId));
    return hashCombine(h, hashDouble(aperture));
}

SpatialSceneData::SpatialSceneData(SpatialCamera camera, std::vector<SpatialPlane> planes, QByteArray depthPngBytes,
                                   int64_t depthWidth, int64_t depthHeight, std::optional<SpatialMotionSettings> motion,
                                   std::optional<SpatialStudioSettings> studio)
    : _camera(camera),
      _planes(std::move(planes)),
      _depthPngBytes(std::move(depthPngBytes)),
      _depthWidth(depthWidth),
      _depthHeight(depthHeight),
      _motion(std::move(motion)),
      _studio(std::move(studio)) {
    std::set<std::string> seen;
    // The insert reports false for an id already seen, and the throw then leaves no scene behind.
    // Ids "a", "b", "a" fail at the third plane, while an empty list passes.
    for (const SpatialPlane& plane : _planes)
        if (!seen.insert(plane.layerId).second) throw std::invalid_argument("Spatial plane layer ids must be unique");
}

bool SpatialSceneData::operator==(const SpatialSceneData& o) const {
    return _camera == o._camera && _planes == o._planes && _depthPngBytes == o._depthPngBytes &&
           _depthWidth == o._depthWidth && _depthHeight == o._depthHeight && _motion == o._motion &&
           _studio == o._studio;
}

// Planes add only their layer ids, and the depth picture only its byte count, which spares hashing
// the whole image. Scenes that differ just in a plane's z therefore share a hash, and equality has
// to tell them apart.
size_t SpatialSceneData::hash() const {
    size_t h = hashCombine(hashDouble(_camera.vanishingX), hashDouble(_camera.vanishingY));
    h = hashCombine(h, hashDouble(_camera.perspective));
    for (const SpatialPlane& plane : _planes) h = hashCombine(h, std::hash<std::string>{}(plane.layerId));
    h = hashCombine(h, static_cast<size_t>(_depthPngBytes.size()));
    h = hashCombine(h, static_cast<size_t>(_depthWidth * 31 + _depthHeight));
    h = hashCombine(h, _motion ? _motion->hash() : 37);
    return hashCombine(h, _studio ? _studio->hash() : 41);
}

}  // namespace vd
