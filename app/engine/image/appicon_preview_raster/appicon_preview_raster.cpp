/*
 * Holds the one shared instance, built on the first call to instance().
 */
#include "engine/image/appicon_preview_raster/appicon_preview_raster.h"

namespace vd {

AppIconPreviewRaster& AppIconPreviewRaster::instance() {
    static AppIconPreviewRaster raster;
    return raster;
}

}  // namespace vd
