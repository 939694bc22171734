/*
 * Maps each resolution to its key and back by exact comparison, so both functions must hold the
 * same pairs.
 */
#include "services/polyhaven/model/polyhaven_resolution.h"

namespace vd {

std::string resolutionKey(PolyHavenResolution resolution) {
    switch (resolution) {
        case PolyHavenResolution::r1k:
            return "1k";
        case PolyHavenResolution::r2k:
            return "2k";
        case PolyHavenResolution::r4k:
            return "4k";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "1k";
}

std::optional<PolyHavenResolution> resolutionFromKey(std::string_view key) {
    if (key == "1k") return PolyHavenResolution::r1k;
    if (key == "2k") return PolyHavenResolution::r2k;
    if (key == "4k") return PolyHavenResolution::r4k;
    return std::nullopt;
}

}  // namespace vd
