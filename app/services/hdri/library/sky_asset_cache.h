// Sky backgrounds loaded for the device layer, by sky asset id; emptied with the other
// environment caches when the last document closes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vd {

struct LoadedSky {
    std::vector<unsigned char> bytes;
};

std::map<std::string, LoadedSky>& skyAssetCache();
void clearSkyAssetCache();

}  // namespace vd
