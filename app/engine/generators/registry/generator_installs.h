// Start-up registration of the generator families: the fourteen pixel schemas, the art style,
// the corner arts and the code symbols (charts need no schema) with the recipe codec's catalog, and their bakers.
#pragma once

#include "framework/async/task.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/generator_recipe.h"

#include <QImage>

namespace vd {

// Idempotent.
void installGenerators();

// A pixel recipe's image, generated on a worker. The size is used as given.
Task<QImage> bakePixelRecipe(GeneratorRecipe recipe, RasterSize size);
// An art recipe's image through the corner-art rasteriser.
Task<QImage> bakeArtRecipe(GeneratorRecipe recipe, RasterSize size);
// A code recipe's image through the code rasteriser.
Task<QImage> bakeCodeRecipe(GeneratorRecipe recipe, RasterSize size);
// A chart recipe's image through the chart rasteriser.
Task<QImage> bakeChartRecipe(GeneratorRecipe recipe, RasterSize size);

}  // namespace vd
