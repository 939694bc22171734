#include "generators/chart/chart_rasterizer.h"

#include "framework/canvas/canvas.h"
#include "generators/chart/chart_geometry_builder.h"
#include "generators/chart/chart_painter.h"
#include "layers/generator/generator_bakers.h"

#include <cmath>

namespace vd {
namespace {

int rasterSide(double side) {
    const double rounded = std::round(side);
    if (!(rounded > 1)) return 1;
    return rounded < GeneratorBakers::kMaxSide ? int(rounded) : GeneratorBakers::kMaxSide;
}

}  // namespace

ChartRecipe chartRecipeOf(const GeneratorRecipe& recipe) {
    return {chartKindByName(Json(recipe.chartKind())).value_or(ChartKind::bar), ChartData::fromJson(recipe.chartData()),
            ChartStyleSpec::fromJson(recipe.chartStyle())};
}

RasterSize ChartRasterizer::pixelSize(QSizeF size) { return {rasterSide(size.width()), rasterSide(size.height())}; }

Task<QImage> ChartRasterizer::rasterize(ChartRecipe recipe, QSizeF size) {
    const RasterSize pixels = pixelSize(size);
    PictureRecorder recorder;
    {
        Canvas canvas(recorder, QRectF(0, 0, pixels.width, pixels.height));
        const ChartGeometry geometry =
            buildChartGeometry(recipe.kind, recipe.data, recipe.style, QSizeF(pixels.width, pixels.height));
        paintChartGeometry(canvas, geometry, recipe.style);
    }
    const Picture picture = recorder.endRecording();
    co_return co_await picture.toImageAsync(pixels.width, pixels.height);
}

}  // namespace vd
