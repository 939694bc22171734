/*
 * Reads a stored recipe into typed chart settings and paints the chart into an image through a
 * recorded canvas.
 */
#include "engine/generators/chart/chart_rasterizer.h"

#include "engine/generators/chart/chart_geometry_builder.h"
#include "engine/generators/chart/chart_painter.h"
#include "engine/generators/generator/recorded_raster.h"

namespace vd {

ChartRecipe chartRecipeOf(const GeneratorRecipe& recipe) {
    return {chartKindByName(Json(recipe.chartKind())).value_or(ChartKind::bar), ChartData::fromJson(recipe.chartData()),
            ChartStyleSpec::fromJson(recipe.chartStyle())};
}

RasterSize ChartRasterizer::pixelSize(QSizeF size) { return recordedRasterSize(size); }

Task<QImage> ChartRasterizer::rasterize(ChartRecipe recipe, QSizeF size) {
    // Capturing by reference works because `recipe` is a by-value parameter, held in the
    // coroutine's frame until the awaited raster is done. Geometry is built for `pixels`, not for
    // the requested `size`.
    co_return co_await rasterizeRecorded(recordedRasterSize(size), [&](Canvas& canvas, QSizeF pixels) {
        paintChartGeometry(canvas, buildChartGeometry(recipe.kind, recipe.data, recipe.style, pixels), recipe.style);
    });
}

}  // namespace vd
