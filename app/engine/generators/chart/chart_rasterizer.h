// Bakes a chart into an image of a pixel size: built for that size and painted on a transparent
// background.
#pragma once

#include "framework/async/task.h"
#include "engine/generators/chart/chart_data.h"
#include "engine/generators/chart/chart_kind.h"
#include "engine/generators/chart/chart_style_spec.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/generator_recipe.h"

#include <QImage>
#include <QSizeF>

namespace vd {

struct ChartRecipe {
    ChartKind kind = ChartKind::bar;
    ChartData data;
    ChartStyleSpec style;
};

// The kind (an unknown one draws as `bar`), data and style that a chart recipe holds as JSON.
ChartRecipe chartRecipeOf(const GeneratorRecipe& recipe);

class ChartRasterizer {
  public:
    // Each side rounded, halves away from zero, and clamped to 1 … 16384.
    static RasterSize pixelSize(QSizeF size);
    static Task<QImage> rasterize(ChartRecipe recipe, QSizeF size);
};

}  // namespace vd
