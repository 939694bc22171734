// Code and chart recipes as stored in layer JSON: reading never fails, and building and painting
// what was read at a small size never crashes, whatever the text, numbers or styles.
#include "framework/canvas/canvas.h"
#include "engine/generators/chart/chart_geometry_builder.h"
#include "engine/generators/chart/chart_painter.h"
#include "engine/generators/chart/chart_rasterizer.h"
#include "engine/generators/chart/chart_text.h"
#include "engine/generators/code/code_style.h"
#include "engine/generators/code/code_symbol.h"
#include "engine/generators/code/code_symbol_catalog.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_recipe.h"
#include "core/json/layer_read_error.h"

#include <QGuiApplication>
#include <QImage>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace {

constexpr int kSide = 48;

void paintCode(const vd::GeneratorRecipe& recipe, QImage& image) {
    const auto symbol = vd::CodeSymbolCatalog::symbolFor(recipe.token(), *recipe.params());
    if (!symbol) std::abort();  // the catalog read it, so it must name a symbol
    (void)symbol->spanModules();
    vd::Canvas canvas(image);
    symbol->paint(canvas, QSizeF(kSide, kSide / 2.0), vd::CodeStyle(*recipe.codeStyle()));
}

void paintChart(const vd::GeneratorRecipe& recipe, QImage& image) {
    vd::ChartRecipe chart = vd::chartRecipeOf(recipe);
    if (vd::ChartStyleSpec::fromJson(chart.style.toJson()) != chart.style) std::abort();
    // Fontconfig remembers every family name it is asked for, which the leak check would report
    // for each new name; the family only picks a font, so draw in the default one.
    chart.style.fontFamily.clear();
    const vd::ChartGeometry geometry = vd::buildChartGeometry(chart.kind, chart.data, chart.style, QSizeF(kSide, kSide));
    vd::Canvas canvas(image);
    vd::paintChartGeometry(canvas, geometry, chart.style);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text layout needs the font database of a GUI application.
    static QGuiApplication app(*argc, *argv);
    vd::installGenerators();
    // Fontconfig keeps what it loads on first use for the life of the process: load it here, so
    // the leak check of each input sees only what the input allocates.
    QImage warm(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
    vd::Canvas canvas(warm);
    for (const char* family : {"", "DMMono"})
        for (int weight : {400, 500, 600, 700})
            canvas.drawParagraph(
                vd::buildChartParagraph(QStringLiteral("0…"), family, 0xFF000000u, weight, 8, 100), QPointF());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const vd::Json json = vd::Json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    std::optional<vd::GeneratorRecipe> read;
    try {
        read = vd::GeneratorRecipe::fromJson(json);
    } catch (const std::invalid_argument&) {
        // A list or text past its cap is refused before anything is made of it.
        return 0;
    }
    try {
        const vd::GeneratorRecipe& recipe = *read;
        QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::transparent);
        if (recipe.family() == vd::GeneratorFamily::code) paintCode(recipe, image);
        if (recipe.family() == vd::GeneratorFamily::chart) paintChart(recipe, image);
    } catch (const vd::LayerTypeError&) {
        // A mistyped seed or token is the recipe reader's one refusal.
    }
    return 0;
}
