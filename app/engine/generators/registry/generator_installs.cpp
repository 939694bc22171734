/*
 * Connects the generator implementations to the layer-side catalog and bakers. installGenerators
 * registers the schemas and defaults, then installs one bake coroutine per family. Each coroutine
 * checks that the recipe belongs to its family and then awaits the picture: pixel recipes run as a
 * worker job here, while art, code and chart recipes go to their rasterisers.
 */
#include "engine/generators/registry/generator_installs.h"

#include "framework/async/worker_pool.h"
#include "engine/generators/chart/chart_rasterizer.h"
#include "engine/generators/code/code_rasterizer.h"
#include "engine/generators/code/code_symbol.h"
#include "engine/generators/code/code_symbol_catalog.h"
#include "engine/generators/corner_art/corner_art_catalog.h"
#include "engine/generators/corner_art/corner_art_rasterizer.h"
#include "engine/generators/generator/pixel_loops.h"
#include "engine/generators/registry/generator_isolate.h"
#include "engine/generators/registry/generator_registry.h"
#include "layers/generator/generator_bake_cancel.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_catalog.h"

#include <functional>
#include <stdexcept>

namespace vd {

void installGenerators() {
    // These are the schemas that generatorFor later compares by address.
    for (const GeneratorMeta& meta : GeneratorRegistry::all()) GeneratorCatalog::registerPixelGenerator(meta.schema());
    GeneratorCatalog::setArtStyleSchema(artStyleSchema());
    for (const auto& art : CornerArtCatalog::all()) GeneratorCatalog::registerCornerArt(art->schema());
    GeneratorBakers::install(GeneratorFamily::pixel, bakePixelRecipe);
    GeneratorBakers::install(GeneratorFamily::art, bakeArtRecipe);
    for (const char* token : {"qr", "barcode"})
        GeneratorCatalog::registerCodeSymbol(token, CodeSymbolCatalog::defaultsFor(token)->values());
    // The catalog keeps this callback and asks it for a symbol's module count. A missing symbol
    // gives no count and a square axis; a count of zero or less also becomes nullopt, so callers
    // never see a zero span.
    GeneratorCatalog::setCodeSpan([](const std::string& token, const ParamValues& values) {
        const std::shared_ptr<const CodeSymbol> symbol = CodeSymbolCatalog::symbolFor(token, values);
        const int modules = symbol ? symbol->spanModules() : 0;
        return GeneratorCatalog::CodeSpan{modules > 0 ? std::optional<int64_t>(modules) : std::nullopt,
                                          symbol ? symbol->spanAxis() : CodeSpanAxis::square};
    });
    GeneratorBakers::install(GeneratorFamily::code, bakeCodeRecipe);
    GeneratorBakers::install(GeneratorFamily::chart, bakeChartRecipe);
}

// The recipe is taken by value because the coroutine can outlive the caller's argument while
// suspended.
Task<QImage> bakePixelRecipe(GeneratorRecipe recipe, RasterSize size) {
    if (recipe.family() != GeneratorFamily::pixel || !recipe.params())
        throw std::invalid_argument("bakePixelRecipe: not a pixel recipe");
    GenContext context{size.width, size.height, recipe.seed(), *recipe.params()};
    // Looked up before the hand-off, so an unknown parameter set fails without a worker.
    generatorFor(context.params);
    // The cancel flag is fetched while the job is built, on the calling side. The job holds it, so
    // the raw pointer given to stop remains valid while rows run.
    std::function<QByteArray(QByteArray)> job = [context = std::move(context),
                                                 cancel = generatorBakeCancelSlot().get()](QByteArray) {
        const gen::RowsStopWhen stop(cancel.get());
        QByteArray pixels = runGenerator(context);
        // Cancelled rows may leave the buffer incomplete, so the flag is checked after generating,
        // and throwing keeps such pixels from becoming an image.
        if (cancel && cancel->load()) throw GeneratorBakeCancelled();
        return pixels;
    };
    QByteArray pixels = co_await WorkerPool::shared().run(std::move(job), QByteArray());
    // Uses size rather than context, which has been moved into the job.
    co_return imageFromPixels(std::move(pixels), size.width, size.height);
}

Task<QImage> bakeArtRecipe(GeneratorRecipe recipe, RasterSize size) {
    if (recipe.family() != GeneratorFamily::art || !recipe.params())
        throw std::invalid_argument("bakeArtRecipe: not an art recipe");
    std::shared_ptr<const CornerArt> kind = CornerArtCatalog::find(recipe.token());
    if (!kind) throw std::invalid_argument("No corner art registered for " + recipe.token());
    // A recipe without a style takes the schema's defaults, whereas a code recipe must bring its
    // own.
    const ArtStyle style = toArtStyle(recipe.style() ? *recipe.style() : artStyleSchema()->defaults());
    co_return co_await CornerArtRasterizer::rasterize(std::move(kind), *recipe.params(), style, recipe.seed(),
                                                      QSizeF(size.width, size.height));
}

Task<QImage> bakeCodeRecipe(GeneratorRecipe recipe, RasterSize size) {
    if (recipe.family() != GeneratorFamily::code || !recipe.params() || !recipe.codeStyle())
        throw std::invalid_argument("bakeCodeRecipe: not a code recipe");
    std::shared_ptr<const CodeSymbol> symbol = CodeSymbolCatalog::symbolFor(recipe.token(), *recipe.params());
    // Checked before the rasteriser, so an unknown token fails with its name in the message.
    if (!symbol) throw std::invalid_argument("No code symbol registered for " + recipe.token());
    co_return co_await CodeRasterizer::rasterize(std::move(symbol), CodeStyle(*recipe.codeStyle()),
                                                 QSizeF(size.width, size.height));
}

Task<QImage> bakeChartRecipe(GeneratorRecipe recipe, RasterSize size) {
    if (recipe.family() != GeneratorFamily::chart) throw std::invalid_argument("bakeChartRecipe: not a chart recipe");
    co_return co_await ChartRasterizer::rasterize(chartRecipeOf(recipe), QSizeF(size.width, size.height));
}

}  // namespace vd
