#include "services/hdri/library/sky_asset_cache.h"

namespace vd {

std::map<std::string, LoadedSky>& skyAssetCache() {
    static std::map<std::string, LoadedSky> cache;
    return cache;
}

void clearSkyAssetCache() {
    skyAssetCache().clear();
}

}  // namespace vd
