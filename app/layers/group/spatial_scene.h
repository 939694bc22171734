// A group's spatial depth scene: a depth picture and one plane per child that takes part,
// projected by a virtual camera, with optional motion and studio lighting.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The underlying type fixes each value to one byte; SpatialPlane falls back to content when no
// role is given.
enum class SpatialPlaneRole : uint8_t { background, content, subject };
enum class SpatialMotionPreset : uint8_t { orbit, pushIn, sway, drift, cinematic };
enum class SpatialLoopStyle : uint8_t { loop, boomerang };

std::string_view spatialPlaneRoleName(SpatialPlaneRole role);
std::optional<SpatialPlaneRole> spatialPlaneRoleFromName(std::string_view name);
std::string_view spatialMotionPresetName(SpatialMotionPreset preset);
std::optional<SpatialMotionPreset> spatialMotionPresetFromName(std::string_view name);
std::string_view spatialLoopStyleName(SpatialLoopStyle style);
std::optional<SpatialLoopStyle> spatialLoopStyleFromName(std::string_view name);

struct SpatialCamera {
    double vanishingX = 0.5;
    double vanishingY = 0.5;
    double perspective = 0.35;

    bool operator==(const SpatialCamera& other) const = default;
};

// One child's place in the scene, keyed by layerId. The id has to be unique among a scene's
// planes, which SpatialSceneData's constructor enforces; the plane itself does not.
struct SpatialPlane {
    std::string layerId;
    SpatialPlaneRole role = SpatialPlaneRole::content;
    double z = 0;
    int64_t order = 0;
    // A single scalar fills the diagonal, so 1.0 gives the identity matrix and not one full of
    // ones.
    glm::dmat4 baseTransform{1.0};
    // Empty means no bounds were given, which is a different state from a rectangle of zero size.
    std::optional<QRectF> safeTravelBounds{};
    bool castsShadow = true;

    // Declared here without a default: a defaulted version would compare safeTravelBounds through
    // QRectF's own ==, which tolerates tiny differences.
    bool operator==(const SpatialPlane& other) const;
};

struct SpatialMotionSettings {
    SpatialMotionPreset preset = SpatialMotionPreset::orbit;
    double amount = 0.35;
    double durationSeconds = 4.0;
    SpatialLoopStyle loopStyle = SpatialLoopStyle::loop;
    std::optional<std::string> focusPlaneId{};

    bool operator==(const SpatialMotionSettings& other) const = default;
    // Has to agree with ==, so equal settings give equal hashes. A new field joins the defaulted
    // == by itself but must be added to the hash by hand.
    size_t hash() const;
};

struct SpatialStudioSettings {
    double lightAngleDegrees = 135;
    bool shadowsEnabled = false;
    double shadowStrength = 0.35;
    double shadowSoftness = 0.4;
    // Independent of the motion settings' field of the same name: the two may hold different ids,
    // or one may be empty.
    std::optional<std::string> focusPlaneId{};
    double aperture = 0;

    bool operator==(const SpatialStudioSettings& other) const = default;
    size_t hash() const;
};

// A value with no setters: changing a scene means constructing another, which runs the unique id
// check again.
class SpatialSceneData {
  public:
    // Throws std::invalid_argument "Spatial plane layer ids must be unique" when two planes
    // name one layer.
    SpatialSceneData(SpatialCamera camera, std::vector<SpatialPlane> planes, QByteArray depthPngBytes,
                     int64_t depthWidth, int64_t depthHeight,
                     std::optional<SpatialMotionSettings> motion = std::nullopt,
                     std::optional<SpatialStudioSettings> studio = std::nullopt);

    const SpatialCamera& camera() const { return _camera; }
    // A reference into the scene, valid only while the scene lives.
    const std::vector<SpatialPlane>& planes() const { return _planes; }
    // QByteArray is copy-on-write: a caller's change never reaches the scene.
    QByteArray depthPngBytes() const { return _depthPngBytes; }
    int64_t depthWidth() const { return _depthWidth; }
    int64_t depthHeight() const { return _depthHeight; }
    const std::optional<SpatialMotionSettings>& motion() const { return _motion; }
    const std::optional<SpatialStudioSettings>& studio() const { return _studio; }

    bool operator==(const SpatialSceneData& other) const;
    size_t hash() const;

  private:
    SpatialCamera _camera;
    std::vector<SpatialPlane> _planes;
    QByteArray _depthPngBytes;
    // Kept beside the PNG bytes, so the size can be read without decoding them.
    int64_t _depthWidth = 0;
    int64_t _depthHeight = 0;
    std::optional<SpatialMotionSettings> _motion;
    std::optional<SpatialStudioSettings> _studio;
};

}  // namespace vd
