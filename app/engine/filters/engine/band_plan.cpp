/*
 * Cuts an image's rows into equal bands for parallel work. planBands stores only the band height
 * and the starting rows; bandEnd cuts the last band off at the image's height.
 */
#include "engine/filters/engine/band_plan.h"

#include "core/platform/host_platform.h"

#include <algorithm>
#include <cmath>

namespace vd {

int BandPlan::bandEnd(int band, int height) const {
    return std::min(height, starts[band] + rowsPerBand);
}

BandPlan planBands(int height, int minBandRows, int processors, int maxBandRows) {
    BandPlan plan;
    plan.workers = std::max(1, processors - 1);
    if (height <= 0) return plan;
    const int byHeight = int(std::ceil(double(height) / double(std::max(1, minBandRows))));
    int bands = std::min(2 * plan.workers, byHeight);
    // For height 1000, minBandRows 64 and 5 processors, bands is min(8, 16) = 8; a maxBandRows of
    // 100 raises it to 10.
    if (maxBandRows > 0) bands = std::max(bands, std::min(byHeight, (height + maxBandRows - 1) / maxBandRows));
    plan.rowsPerBand = int(std::ceil(double(height) / double(std::max(1, bands))));
    for (int start = 0; start < height; start += plan.rowsPerBand) plan.starts.push_back(start);
    return plan;
}

int bandRunnerProcessors() {
    return HostPlatform::numberOfProcessors();
}

}  // namespace vd
