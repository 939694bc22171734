/*
 * Derives a display name from an asset id, and a key light's travel from the direction in which
 * the light stands.
 */
#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vd {

std::string showcasePolyHavenNameOf(const std::string& assetId) {
    std::string name;
    size_t start = 0;
    while (start <= assetId.size()) {
        size_t end = assetId.find('_', start);
        if (end == std::string::npos) end = assetId.size();
        std::string part = assetId.substr(start, end - start);
        // Leading, trailing or doubled underscores give empty parts, which add no blank: "a__b"
        // becomes "A B".
        if (!part.empty()) {
            part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
            name += (name.empty() ? "" : " ") + part;
        }
        start = end + 1;
    }
    return name;
}

std::array<double, 3> showcaseKeyTravel(const std::array<double, 3>& direction) {
    constexpr double kMinElevation = 0.6108652381980153;  // 35°
    auto [x, y, z] = direction;
    const double elevation = std::asin(std::clamp(y, -1.0, 1.0));
    if (elevation < kMinElevation) {
        // The floor keeps the division finite for a direction straight down. A level (1, 0, 0)
        // becomes about (0.819, 0.574, 0) and so travels (-0.819, -0.574, 0).
        const double h = std::sqrt(std::max(x * x + z * z, 1e-9));
        x = x / h * std::cos(kMinElevation);
        y = std::sin(kMinElevation);
        z = z / h * std::cos(kMinElevation);
    }
    return {-x, -y, -z};
}

}  // namespace vd
