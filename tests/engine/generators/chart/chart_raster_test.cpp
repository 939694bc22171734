// Chart geometry and rasterising: the order of a chart's shapes, the bodies' key placements,
// empty and oversized charts, determinism, the recipe baker, and a contact sheet of every kind.
#include "engine/generators/chart/chart_bodies.h"
#include "engine/generators/chart/chart_geometry_builder.h"
#include "engine/generators/chart/chart_rasterizer.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_recipe.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QPainter>

#include <numbers>

namespace vd {
namespace {

// Draws charts from JSON data and checks them at two levels: the list of shapes the geometry
// builder returns, then the pixels of the finished image. The geometry tests read shapes by
// position, so they also fix the drawing order. The image tests go through bake or the recipe
// baker, both of which give a task that is settled before its image is read. This shared data has
// a negative value, which pulls the scale below zero, and a null, which leaves seven bars for
// eight slots.
const Json kTwoSeries = Json::parse(
    R"({"labels":["Q1","Q2","Q3","Q4"],"series":[{"name":"North","values":[3,17,9,12]},{"name":"South","values":[-4,6,8,null]}]})");

// Data and style pass through the same JSON reading as stored charts, so their clamps and defaults
// apply here too. The task is run to its end before the image is returned.
QImage bake(ChartKind kind, const Json& data, const Json& style, QSizeF size) {
    Task<QImage> task = ChartRasterizer::rasterize({kind, ChartData::fromJson(data), ChartStyleSpec::fromJson(style)}, size);
    return test::settle(task);
}

// Stops at the first pixel with any alpha. An image without pixels also counts as transparent, so
// a test for an empty chart has to check the size as well.
bool fullyTransparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

TEST(ChartGeometry, ABarChartListsLegendThenGridAxisCategoriesThenData) {
    ChartStyleSpec style;
    style.showAxis = true;
    const ChartGeometry g = buildChartGeometry(ChartKind::bar, ChartData::fromJson(kTwoSeries), style, QSizeF(600, 400));
    std::string order;
    // Turns each shape into a letter so that the order can be compared as text. A category and a
    // bar's value may share an anchor, so a centred text right after a bar counts as its value.
    // Looking at the last letter needs a string that isn't empty, which the legend in front
    // provides.
    for (const ChartShape& s : g.shapes) {
        if (std::holds_alternative<ChartRRectShape>(s.kind))
            order += s.ink == ChartInk::series && order.size() < 4 ? 'S' : 'B';
        else if (const auto* t = std::get_if<ChartTextShape>(&s.kind))
            order += s.ink == ChartInk::label && t->anchor == ChartAnchor::centerLeft ? 'T'
                     : t->anchor == ChartAnchor::centerRight                           ? 'A'
                     : t->anchor == ChartAnchor::topCenter && order.back() != 'B'     ? 'C'
                                                                                      : 'v';
        else
            order += 'G';
    }
    // Swatch, text, swatch, text; then per tick a grid line and its axis text; four categories;
    // then the bars, each followed by its value.
    EXPECT_EQ(order.substr(0, 4), "STST");
    const size_t firstBar = order.find('B');
    const std::string frame = order.substr(4, firstBar - 4);
    // The values run from -4 to 17, which gives four ticks and so four pairs of grid line and
    // text, before the four categories.
    EXPECT_EQ(frame, "GAGAGAGACCCC");  // ticks -10 … 20 step 10
    // Four values from North and three from South: the null gets neither a bar nor a text.
    EXPECT_EQ(order.substr(firstBar), "BvBvBvBvBvBvBv");
}

TEST(ChartGeometry, BarsGrowFromTheZeroLineAndANegativeOneHangsTurned) {
    ChartStyleSpec style;
    // Without a legend the rounded rectangles are all bars, so they can be collected by type
    // alone.
    style.legend = ChartLegend::off;
    const ChartGeometry g = buildChartGeometry(ChartKind::bar, ChartData::fromJson(kTwoSeries), style, QSizeF(600, 400));
    std::vector<ChartRRectShape> bars;
    for (const ChartShape& s : g.shapes)
        if (const auto* r = std::get_if<ChartRRectShape>(&s.kind)) bars.push_back(*r);
    // Bars go category by category, so the first two are the pair for Q1: North's 3 and South's
    // -4.
    ASSERT_EQ(bars.size(), 7u);
    EXPECT_EQ(bars[0].gradientTurn, 0);
    EXPECT_EQ(bars[1].gradientTurn, std::numbers::pi);  // South's −4
    // Both bars start at the zero line: the one above ends where the hanging one begins.
    EXPECT_EQ(bars[0].rrect.rect.bottom(), bars[1].rrect.rect.top());
    // Only the end away from zero is rounded, which is the bottom of a hanging bar.
    EXPECT_GT(bars[1].rrect.bottomLeft.width(), 0);
    EXPECT_EQ(bars[1].rrect.topLeft.width(), 0);
}

TEST(ChartGeometry, PieSlicesAndPictographFill) {
    ChartStyleSpec style;
    style.legend = ChartLegend::off;
    const Json halves = Json::parse(R"({"labels":["a","b"],"series":[{"values":[1,1]}]})");
    const ChartGeometry pie = buildChartGeometry(ChartKind::pie, ChartData::fromJson(halves), style, QSizeF(200, 200));
    // Two slices, each followed by its text. The first half covers the right side, so its text
    // lies right of the centre at mid-height.
    ASSERT_EQ(pie.shapes.size(), 4u);
    const auto& right = std::get<ChartTextShape>(pie.shapes[1].kind);
    EXPECT_GT(right.at.x(), 100);
    EXPECT_NEAR(right.at.y(), 100, 1e-6);
    EXPECT_EQ(pie.shapes[1].ink, ChartInk::onSeries);

    // 35 of 100 over ten glyphs fills three and a half. Indexes 0 to 2 are full, index 3 is the
    // fourth glyph in the track ink, and index 4 is its filled part, clipped and laid over it. The
    // other six follow in the track ink. Values are turned off so that no text is counted.
    const Json value = Json::parse(R"({"labels":["a"],"series":[{"values":[35]}]})");
    style.showValues = false;
    const ChartGeometry glyphs = buildChartGeometry(ChartKind::pictograph, ChartData::fromJson(value), style, QSizeF(300, 300));
    ASSERT_EQ(glyphs.shapes.size(), 11u);  // ten glyphs, the fourth drawn twice
    EXPECT_EQ(glyphs.shapes[2].ink, ChartInk::series);
    EXPECT_EQ(glyphs.shapes[3].ink, ChartInk::track);
    EXPECT_TRUE(std::get<ChartPathShape>(glyphs.shapes[4].kind).clip);
    EXPECT_EQ(glyphs.shapes[5].ink, ChartInk::track);
}

TEST(ChartArcBand, FullTurnsAreRingsAndRoundingFitsTheBand) {
    // The tested points lie 40 from the centre. Odd-even filling is what keeps the middle of a
    // full ring open.
    const QPainterPath ring = chartArcBand(QPointF(50, 50), 1, 40, 0, 2 * std::numbers::pi, 10);
    EXPECT_EQ(ring.fillRule(), Qt::OddEvenFill);
    EXPECT_FALSE(ring.contains(QPointF(50, 50)));
    EXPECT_TRUE(ring.contains(QPointF(90, 50)));
    // With y pointing down, an angle of pi starts at the left, and a positive sweep runs over the
    // top to the right.
    const QPainterPath half = chartArcBand(QPointF(50, 50), 1, 40, std::numbers::pi, std::numbers::pi, 10);
    EXPECT_TRUE(half.contains(QPointF(50, 10)));   // over the top
    EXPECT_FALSE(half.contains(QPointF(50, 90)));  // not below
}

TEST(ChartRasterizer, SizesEmptyChartsAndDeterminism) {
    // A side below one pixel still gets one, so the image is never without pixels.
    EXPECT_EQ(ChartRasterizer::pixelSize(QSizeF(0.4, 300)), (RasterSize{1, 300}));
    const QImage wide = bake(ChartKind::bar, kTwoSeries, Json::object(), QSizeF(20000, 10));
    // The width is cut to the limit by itself; the height isn't scaled down with it.
    EXPECT_EQ(wide.size(), QSize(16384, 10));
    // Labels without a series leave nothing to draw, but the image still has the size asked for.
    const QImage empty = bake(ChartKind::pie, Json::parse(R"({"labels":["a","b"]})"), Json::object(), QSizeF(120, 90));
    EXPECT_EQ(empty.size(), QSize(120, 90));
    EXPECT_TRUE(fullyTransparent(empty));
    const QImage first = bake(ChartKind::area, kTwoSeries, Json::object(), QSizeF(320, 200));
    EXPECT_FALSE(fullyTransparent(first));
    // The second image is baked anew and compared pixel by pixel, so anything that varies between
    // runs would show.
    EXPECT_EQ(first, bake(ChartKind::area, kTwoSeries, Json::object(), QSizeF(320, 200)));
}

TEST(ChartRecipe, TheBakerReadsTheRecipeAndAnUnknownKindDrawsBars) {
    // The recipes below are baked through GeneratorBakers, so the generators are installed first.
    installGenerators();
    const GeneratorRecipe bars = GeneratorRecipe::chart("bar", kTwoSeries, Json::object());
    const GeneratorRecipe unknown = GeneratorRecipe::chart("sunburst", kTwoSeries, Json::object());
    Task<QImage> a = GeneratorBakers::bake(bars, RasterSize{300, 200});
    Task<QImage> b = GeneratorBakers::bake(unknown, RasterSize{300, 200});
    const QImage image = test::settle(a);
    // Two blank images would also be equal, so the bars must have drawn something before the
    // comparison means anything.
    EXPECT_FALSE(fullyTransparent(image));
    EXPECT_EQ(image, test::settle(b));
}

// Every kind, default and styled, on one sheet to look at.
TEST(ChartContactSheet, EveryKindDefaultAndStyled) {
    const Json pieData = Json::parse(
        R"({"labels":["Design","Build","Test","Ship","Support"],"series":[{"name":"Hours","values":[30,45,15,8,22]}]})");
    const Json single = Json::parse(R"({"labels":["Storage"],"series":[{"values":[68]}]})");
    // Changes many style values at once and mixes a gradient with solid colours. Colours are
    // decimal because JSON has no hexadecimal numbers.
    const Json styled = Json::parse(R"({"legend":"right","showAxis":true,"smooth":false,"cornerRadius":1,
        "thickness":0.6,"startAngle":-90,"glyph":"heart","glyphCount":12,"decimals":1,"valuePrefix":"$",
        "palette":[{"type":"gradient","gradientType":"linear","stops":[{"color":4294198070,"position":0},{"color":4282485503,"position":1}],"angle":1.5707963},
                   {"type":"solid","color":4281236390},{"type":"solid","color":4294091073}],
        "labelColor":{"type":"solid","color":4280295456}})");
    const QSize cell(360, 240);
    // Four columns by five rows give 20 cells, enough for ten kinds in two variants. More kinds
    // need more rows, or their charts fall outside the sheet.
    QImage sheet(QSize(cell.width() * 4, cell.height() * 5), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(0xFFF4F5F7);
    QPainter painter(&sheet);
    for (size_t k = 0; k < kChartKindCount; ++k) {
        const auto kind = ChartKind(k);
        // Relies on the order of the enum: kinds from pie on count as radial, except radialBar. A
        // new kind placed after pie therefore gets the pie data unless it is named here.
        const bool radial = k >= size_t(ChartKind::pie) && kind != ChartKind::radialBar;
        const Json& data = kind == ChartKind::progressRing || kind == ChartKind::gauge || kind == ChartKind::pictograph
                               ? single
                           : radial || kind == ChartKind::radialBar ? pieData
                                                                    : kTwoSeries;
        for (int variant = 0; variant < 2; ++variant) {
            const QImage image = bake(kind, data, variant == 0 ? Json::object() : styled, QSizeF(cell));
            EXPECT_FALSE(fullyTransparent(image)) << chartKindName(kind);
            // The two variants of a kind sit side by side. Kind 3 styled is slot 7, which is
            // column 3 of row 1, at (1080, 240).
            const int slot = int(k) * 2 + variant;
            painter.drawImage(QPoint((slot % 4) * cell.width(), (slot / 4) * cell.height()), image);
        }
    }
    // Painting has to end before the sheet is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(QDir(test::outputDir("generators_chart")).filePath("chart_contact_sheet.png")));
}

}  // namespace
}  // namespace vd
