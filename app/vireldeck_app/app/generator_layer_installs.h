// Generator layers plugged into the engine: the export warmer that bakes every raster a flatten
// needs, the effect cache's tag of the rasters a layer shows, the font probe of chart keys, and
// the backdrop snapshots dropped whenever a raster changes.
#pragma once

namespace vd {

void installGeneratorLayers();

}  // namespace vd
