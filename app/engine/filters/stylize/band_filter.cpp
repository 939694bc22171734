/*
 * Passes the filter's halo and kernel on to the band runner, moving the image and the kernel.
 */
#include "engine/filters/stylize/band_filter.h"

#include "engine/filters/engine/run_in_bands.h"

namespace vd {

Task<QImage> runBandFilter(QImage image, const FilterRunContext& context, BandFilter filter, int processors) {
    return runPixelateBands(std::move(image), filter.halo, context, std::move(filter.kernel), processors);
}

}  // namespace vd
