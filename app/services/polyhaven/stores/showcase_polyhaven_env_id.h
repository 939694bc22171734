// Showcase environments lit by an online-library HDRI carry the id "ph:" + the asset id.
#pragma once

#include <array>
#include <string>

namespace vd {

inline std::string showcasePolyHavenEnvId(const std::string& assetId) {
    return "ph:" + assetId;
}
inline bool isShowcasePolyHavenEnv(const std::string& envId) {
    return envId.rfind("ph:", 0) == 0;
}
inline std::string showcasePolyHavenAssetIdOf(const std::string& envId) {
    return envId.size() >= 3 ? envId.substr(3) : std::string();
}

// "kloppenheim_06_puresky" → "Kloppenheim 06 Puresky".
std::string showcasePolyHavenNameOf(const std::string& assetId);
// The key light's travel for a dominant light direction: raised to at least 35° above the
// horizon at the same azimuth, then pointing down into the scene.
std::array<double, 3> showcaseKeyTravel(const std::array<double, 3>& direction);

}  // namespace vd
