// The environment the CPU renderer lights with: an EnvMapData (or the built-in sky without one),
// turned by the user's rotation and scaled by an intensity. One per render call: it keeps a
// scratch pair for the direction-to-panorama step.
#pragma once

#include "engine/hdri/envmap/env_map_data.h"

#include <array>
#include <memory>
#include <optional>

namespace vd {

using EnvMapPtr = std::shared_ptr<const EnvMapData>;

// Panorama coordinates of a unit direction by polynomial approximations of atan2 and acos.
void equirectUnitDirToUv(double out[2], double x, double y, double z);
// The bilinear sample of the panorama at (u, v): columns wrap, rows clamp; unclamped floats.
void sampleEnvInto(const EnvMapData& data, double out[3], double u, double v);

class EnvironmentMap {
  public:
    // Data whose arrays do not match its size counts as none.
    EnvironmentMap(const EnvMapData* data, double intensity, double rotation);

    const EnvMapData* data() const { return _data; }
    double intensity() const { return _intensity; }
    // The colour reflected toward (x, y, z) by a surface of this roughness.
    void reflection(double out[3], double x, double y, double z, double roughness);
    // The diffuse light at a normal (requires data).
    void shLookup(double out[3], double x, double y, double z) const;
    std::optional<std::array<double, 3>> keyDirection() const;
    std::optional<std::array<double, 3>> keyColor() const;

  private:
    void sharpLookup(double out[3], double x, double y, double z);

    const EnvMapData* _data;
    double _intensity;
    double _rotation;
    double _uv[2] = {0, 0};
};

}  // namespace vd
