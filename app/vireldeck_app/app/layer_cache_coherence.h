// Keeps the layer caches a flatten reads true to the inputs that land after a paint.
#pragma once

namespace vd {

// A backdrop snapshot shows the layers below as they painted then, under a key of those layers
// alone: it is dropped whenever something they paint with lands later (a bevel field, a traced
// edge, a material texture, the frost noise, a smart object's content or filtered raster, the
// installed fonts, a LUT picture or tone-curve table; generator rasters: installGeneratorLayers).
// An effect pass's key spells out every late input's readiness but the fonts and the grading
// tables: the passes go when the installed fonts change or a table lands.
// Calling it again changes nothing. UI thread.
void installLayerCacheCoherence();

}  // namespace vd
