// The QR code symbol: the matrix and its memo, the schema, the geometry of every style, and a
// real scanner reading every style we draw.
#include "code_test_helpers.h"
#include "engine/generators/code/qr_code_symbol.h"
#include "engine/generators/code/qr_matrix.h"
#include "engine/generators/registry/generator_installs.h"
#include "layers/generator/generator_bakers.h"
#include "layers/generator/generator_catalog.h"
#include "layers/generator/generator_recipe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// These 25 bytes, with lower-case letters that need byte mode, are the payload behind most of the
// sizes expected below. Options given as JSON become a symbol through its schema; the symbol gets
// its matrix from the encoder, turns it into shapes for a canvas, and the rasteriser bakes those.
// The matrix tests call the encoder directly and share its process-wide memo, so they clear it
// first. The later tests check the shapes, then pixels, then a scanner's reading, and finally the
// same route through a recipe and the generator catalog.
const std::string kUrl = "https://example.com/a?b=1";

QrCodeSymbol qr(const Json& json) { return QrCodeSymbol(QrCodeSymbol::schema()->fromJson(json)); }

// The rasteriser takes shared ownership of its symbol, so the raster tests need it on the heap.
std::shared_ptr<const CodeSymbol> shared(const Json& json) { return std::make_shared<QrCodeSymbol>(qr(json)); }

TEST(QrMatrix, EncodesAndRemembersByLevelAndText) {
    // The memo outlives a single test. An entry left at level M by another test would break the
    // last expectation here.
    clearQrMemoForTesting();
    EXPECT_EQ(std::get<QrEncodeFailure>(encodeQr("", QrEcc::m)), QrEncodeFailure::empty);
    const QrEncodeResult low = encodeQr(kUrl, QrEcc::l);
    const QrEncodeResult high = encodeQr(kUrl, QrEcc::h);
    ASSERT_TRUE(std::holds_alternative<QrMatrix>(low));
    // A symbol of version v has 17 + 4v modules on a side: 25 for version 2, and 33 for version 4,
    // which the same text needs at level H.
    EXPECT_EQ(std::get<QrMatrix>(low).size, 25);  // version 2 holds 25 bytes at level L
    EXPECT_EQ(std::get<QrMatrix>(high).size, 33);  // version 3 holds only 24 at level H
    EXPECT_TRUE(qrMemoHolds(kUrl, QrEcc::l));
    EXPECT_TRUE(qrMemoHolds(kUrl, QrEcc::h));
    // The level is part of the key, so storing a text at L and H says nothing about M.
    EXPECT_FALSE(qrMemoHolds(kUrl, QrEcc::m));

    // The same 2400 bytes fit at level L, which holds 2953, so the refusal depends on the level as
    // well as the length.
    const std::string tooLong(2400, 'x');  // over the 1273 bytes of version 40 at level H
    EXPECT_EQ(std::get<QrEncodeFailure>(encodeQr(tooLong, QrEcc::h)), QrEncodeFailure::tooLong);
    EXPECT_TRUE(std::holds_alternative<QrMatrix>(encodeQr(tooLong, QrEcc::l)));
}

TEST(QrMatrix, TextsOverTheLargestSymbolAreRefusedBeforeEncoding) {
    clearQrMemoForTesting();
    for (const QrEcc ecc : {QrEcc::l, QrEcc::m, QrEcc::q, QrEcc::h}) {
        // Fills the largest symbol to its last byte, so that one byte more crosses the limit. This
        // ties the capacity function to what the encoder accepts at each level.
        const std::string full(qrCapacityBytes(ecc), 'x');
        const QrEncodeResult largest = encodeQr(full, ecc);
        ASSERT_TRUE(std::holds_alternative<QrMatrix>(largest)) << int(ecc);
        EXPECT_EQ(std::get<QrMatrix>(largest).size, 177);  // version 40
        EXPECT_EQ(std::get<QrEncodeFailure>(encodeQr(full + "x", ecc)), QrEncodeFailure::tooLong) << int(ecc);
    }
    EXPECT_EQ(qrCapacityBytes(QrEcc::l), 2953u);
    // Megabytes answer at once and are remembered without being kept.
    const std::string huge(8 << 20, 'q');
    EXPECT_EQ(std::get<QrEncodeFailure>(encodeQr(huge, QrEcc::l)), QrEncodeFailure::tooLong);
    // A refusal is remembered as well as a matrix.
    EXPECT_TRUE(qrMemoHolds(huge, QrEcc::l));
}

TEST(QrMatrix, TheSixtyFifthEntryEvictsTheFirstEvenAfterALookup) {
    clearQrMemoForTesting();
    // Fills the memo to its limit of 64 entries, numbered 0 to 63.
    for (int i = 0; i < 64; ++i) encodeQr("entry " + std::to_string(i), QrEcc::m);
    encodeQr("entry 0", QrEcc::m);  // a lookup does not refresh it
    EXPECT_TRUE(qrMemoHolds("entry 0", QrEcc::m));
    // The 65th entry pushes out the one inserted first. Were lookups to refresh an entry, "entry
    // 0" would stay and "entry 1" would go.
    encodeQr("entry 64", QrEcc::m);
    EXPECT_FALSE(qrMemoHolds("entry 0", QrEcc::m));
    EXPECT_TRUE(qrMemoHolds("entry 1", QrEcc::m));
    EXPECT_TRUE(qrMemoHolds("entry 64", QrEcc::m));
}

TEST(QrCodeSymbol, SchemaReadsAndClamps) {
    // Values equal to their defaults are left out of the JSON, so an empty object shows that 4.9
    // was stored as 4. The 7.9 below becomes 7, which shows truncation rather than rounding.
    EXPECT_EQ(qr({{"quietZone", 4.9}}).values().toJson(), Json::object());  // 4.9 stores 4, the default
    EXPECT_EQ(qr({{"quietZone", 7.9}}).values().toJson(), (Json{{"quietZone", 7}}));
    EXPECT_EQ(qr({{"ecc", "x"}}).ecc(), QrEcc::m);
    // The effective quiet zone is held to 0 to 16 modules, and the module scale to at least 0.2.
    EXPECT_EQ(qr({{"quietZone", -3}}).effectiveQuietZone(), 0);
    EXPECT_EQ(qr({{"quietZone", 40}}).effectiveQuietZone(), 16);
    EXPECT_EQ(qr({{"moduleScale", 0.1}}).effectiveModuleScale(), 0.2);
}

TEST(QrCodeSymbol, IsASquareCentredInTheCanvas) {
    const QrCodeSymbol symbol = qr({{"data", kUrl}, {"ecc", "h"}});
    const CodeGeometry g = symbol.geometryFor(QSizeF(300, 200));
    // The square takes the shorter side, 200, and is centred along the longer one: (300 - 200) / 2
    // = 50.
    EXPECT_EQ(g.bounds, QRectF(50, 0, 200, 200));
    // Level H gives 33 modules, and the default quiet zone adds 4 on each side. One module is 200
    // / 41, about 4.88, so the symbol starts about 19.5 inside the square.
    const double d = 200.0 / (33 + 8);
    EXPECT_NEAR(g.symbolRect.left(), 50 + 4 * d, 1e-9);
    EXPECT_NEAR(g.symbolRect.width(), 33 * d, 1e-9);
    EXPECT_TRUE(qr({{"data", kUrl}, {"quietZone", -3}}).geometryFor(QSizeF(100, 100)).symbolRect ==
                QRectF(0, 0, 100, 100));
    // Empty data and a canvas without area both end in empty geometry rather than an error.
    EXPECT_TRUE(qr({{"data", ""}}).geometryFor(QSizeF(100, 100)).isEmpty());
    EXPECT_TRUE(symbol.geometryFor(QSizeF(0, 100)).isEmpty());
}

TEST(QrCodeSymbol, ModuleStylesShapeTheCells) {
    // A matrix has an isolated dark module somewhere; find one and check its fluid circle.
    const QrCodeSymbol fluid = qr({{"data", kUrl}, {"moduleShape", "fluid"}, {"moduleScale", 0.5}});
    // Dereferencing is allowed here because this text encodes; without a matrix there would be
    // nothing to read.
    const QrMatrix m = *fluid.matrix();
    const CodeGeometry g = fluid.geometryFor(QSizeF(370, 370));
    // At the default level the text takes 25 modules, 33 with quiet zones, so a cell is 370 / 33,
    // about 11.2. The later checks reuse this size because they keep the same text, canvas and
    // quiet zone.
    const double d = g.symbolRect.width() / m.size;
    bool sawIsolated = false;
    for (const CodeShape& shape : g.shapes) {
        // Finder shapes are rings and balls, and std::get would throw on a shape that is not a
        // rectangle.
        if (shape.ink != CodeInk::module) continue;
        const CodeRect& rect = std::get<CodeRect>(shape.shape);
        EXPECT_NEAR(rect.rect.width(), d, 1e-9);  // whole cells whatever the scale
        // A corner is rounded by half a cell where no neighbour joins it. Four such corners turn
        // the cell into a circle, which marks a module without dark neighbours.
        const QSizeF half(d / 2, d / 2);
        if (rect.topLeft == half && rect.topRight == half && rect.bottomLeft == half && rect.bottomRight == half)
            sawIsolated = true;
    }
    EXPECT_TRUE(sawIsolated);

    // A scale of 0.1 is raised to 0.2, so a dot is about 2.24 wide in a cell of 11.2. The front
    // shape is a module because finders are added last.
    const CodeGeometry dots = qr({{"data", kUrl}, {"moduleShape", "dot"}, {"moduleScale", 0.1}}).geometryFor(QSizeF(370, 370));
    EXPECT_NEAR(std::get<CodeOval>(dots.shapes.front().shape).rect.width(), 0.2 * d, 1e-9);

    // Vertical bars: one capsule per run, so fewer shapes than dark modules, each d × s wide.
    const QrCodeSymbol bars = qr({{"data", kUrl}, {"moduleShape", "barVertical"}});
    const CodeGeometry barGeometry = bars.geometryFor(QSizeF(370, 370));
    const CodeGeometry squares = qr({{"data", kUrl}}).geometryFor(QSizeF(370, 370));
    // Fewer shapes than with squares shows that neighbouring dark modules in a column were joined.
    EXPECT_LT(barGeometry.shapes.size(), squares.shapes.size());
    for (const CodeShape& shape : barGeometry.shapes)
        if (shape.ink == CodeInk::module) EXPECT_EQ(std::get<CodeRect>(shape.shape).topLeft, QSizeF(d / 2, d / 2));
}

TEST(QrCodeSymbol, FindersComeLastAsRingsAndBalls) {
    const CodeGeometry g = qr({{"data", kUrl}, {"finderFrame", "leaf"}, {"finderBall", "diamond"}}).geometryFor(QSizeF(330, 330));
    // Three finders with a ring and a ball each make six shapes. The assertion also protects the
    // unsigned subtractions below, which would wrap around on a shorter list.
    ASSERT_GE(g.shapes.size(), 6u);
    for (size_t i = g.shapes.size() - 6; i < g.shapes.size(); ++i) EXPECT_EQ(g.shapes[i].ink, CodeInk::finder);
    // Each ring comes directly before its ball, so the first finder holds the sixth and fifth
    // places from the end.
    const CodeRing& ring = std::get<CodeRing>(g.shapes[g.shapes.size() - 6].shape);
    const CodeRect& outer = std::get<CodeRect>(ring.outer);
    // The leaf keeps its top-left corner square and rounds the top-right one by half the frame's
    // width.
    EXPECT_EQ(outer.topLeft, QSizeF(0, 0));
    EXPECT_NEAR(outer.topRight.width(), outer.rect.width() / 2, 1e-9);
    EXPECT_EQ(std::get<CodePolygon>(g.shapes[g.shapes.size() - 5].shape).points.size(), 4u);
}

TEST(QrCodeSymbol, ClearanceIsCappedAtSixTenthsOfTheCode) {
    const CodeGeometry g = qr({{"data", kUrl}, {"clearanceShape", "square"}, {"clearanceSize", 0.9}}).geometryFor(QSizeF(370, 370));
    ASSERT_TRUE(g.clearance);
    // The cap is measured on the symbol without its quiet zone: 25 cells of about 11.2 are about
    // 280 wide, so the clearance stops near 168 instead of 252.
    EXPECT_NEAR(std::get<CodeRect>(*g.clearance).rect.width(), 0.6 * g.symbolRect.width(), 1e-9);
    // A size of zero removes the clearance even when a shape is chosen.
    EXPECT_FALSE(qr({{"data", kUrl}, {"clearanceShape", "circle"}, {"clearanceSize", 0}}).geometryFor(QSizeF(99, 99)).clearance);
}

TEST(QrCodeRaster, UndecodableDataIsFullyTransparentAndZeroSizeIsOnePixel) {
    // The background is left out as well: without a matrix no pixel is painted.
    const QImage empty = test::bake(shared({{"data", ""}}), QSizeF(64, 64));
    ASSERT_EQ(empty.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0);
    EXPECT_EQ(test::bake(shared({{"data", kUrl}}), QSizeF(0, 0)).size(), QSize(1, 1));
}

TEST(QrCodeRaster, AFinderFillColoursOnlyTheFinders) {
    CodeStyleSpec spec;
    spec.finder = FillStyle(SolidFill{0xFFFF0000u});
    // Without a quiet zone a module is 290 / 25 = 11.6 pixels. Pixel 5 then lies in module 0, on
    // the ring, and pixel 35 in module 3, inside the ball that spans modules 2 to 4.
    const std::shared_ptr<const CodeSymbol> symbol = shared({{"data", kUrl}, {"quietZone", 0}});
    const QImage image = test::bake(symbol, QSizeF(290, 290), spec);
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);        // the outer ring of the top-left finder
    EXPECT_EQ(image.pixel(35, 35), 0xFFFF0000u);      // its ball
    const CodeGeometry g = symbol->geometryFor(QSizeF(290, 290));
    const CodeRect& module = std::get<CodeRect>(g.shapes.front().shape);
    // The first shape is an ordinary module, so its centre must keep the default black.
    EXPECT_EQ(image.pixel(module.rect.center().toPoint()), 0xFF000000u);
}

struct ScanCase {
    // Names both the test and its saved image, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    Json options;
};

class QrScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(QrScan, ZbarimgReadsTheExactText) {
    Json json = GetParam().options;
    json["data"] = kUrl;
    // Level H can restore about 30 percent of the codewords, which leaves room for the modules
    // that the clearance case hides.
    json["ecc"] = "h";
    const QImage image = test::bake(shared(json), QSizeF(512, 512));
    const QString path = test::savePng(image, QStringLiteral("qr_") + GetParam().name);
    EXPECT_EQ(test::scan(path), QString::fromStdString("QR-Code:" + kUrl)) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Styles, QrScan,
    ::testing::Values(ScanCase{"square", Json::object()}, ScanCase{"rounded", {{"moduleShape", "rounded"}}},
                      ScanCase{"dot", {{"moduleShape", "dot"}}}, ScanCase{"fluid", {{"moduleShape", "fluid"}}},
                      ScanCase{"diamond", {{"moduleShape", "diamond"}}},
                      ScanCase{"frame_rounded_ball_rounded", {{"finderFrame", "rounded"}, {"finderBall", "rounded"}}},
                      ScanCase{"frame_circle_ball_circle", {{"finderFrame", "circle"}, {"finderBall", "circle"}}},
                      ScanCase{"frame_leaf_ball_diamond", {{"finderFrame", "leaf"}, {"finderBall", "diamond"}}},
                      ScanCase{"frame_square_ball_square", {{"finderFrame", "square"}, {"finderBall", "square"}}},
                      ScanCase{"clearance_circle", {{"clearanceShape", "circle"}, {"clearanceSize", 0.2}}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST(QrRecipe, TheCatalogReadsQrRecipesAndTheBakerDrawsThem) {
    // The recipe reader and the baker look up "qr" among the installed generators, so this comes
    // first.
    installGenerators();
    const Json json = {{"family", "code"}, {"token", "qr"}, {"symbol", {{"data", kUrl}, {"quietZone", 4.9}}}};
    const GeneratorRecipe recipe = GeneratorRecipe::fromJson(json);
    ASSERT_EQ(recipe.family(), GeneratorFamily::code);
    // 4.9 is stored as 4, which is the default and therefore not written back.
    EXPECT_EQ(recipe.toJson()["symbol"], (Json{{"data", kUrl}}));
    Task<QImage> task = GeneratorBakers::bake(recipe, RasterSize{120, 80});
    const QImage image = test::settle(task);
    EXPECT_EQ(image.size(), QSize(120, 80));
    // An 80-pixel square centred in 120 covers columns 20 to 99. Column 5 is outside it, and
    // column 20 is the first one inside, where a quiet zone about 9.7 pixels deep begins.
    EXPECT_EQ(qAlpha(image.pixel(5, 40)), 0);     // outside the centred square
    EXPECT_EQ(image.pixel(20, 1), 0xFFFFFFFFu);  // the background of its quiet zone

    // The layer sizes its raster from the span in modules, quiet zones included.
    const GeneratorCatalog::CodeSpan qrSpan = GeneratorCatalog::codeSpan("qr", *recipe.params());
    EXPECT_EQ(qrSpan.modules, 25 + 2 * 4);
    EXPECT_EQ(qrSpan.axis, CodeSpanAxis::square);
    const GeneratorCatalog::CodeSpan barSpan =
        GeneratorCatalog::codeSpan("barcode", *GeneratorCatalog::codeSymbolDefaults("barcode"));
    EXPECT_EQ(barSpan.modules, 95 + 2 * 10);
    EXPECT_EQ(barSpan.axis, CodeSpanAxis::horizontal);
    // Field 0 is the data. Emptying it leaves no matrix, and so no span in modules.
    EXPECT_FALSE(GeneratorCatalog::codeSpan("qr", recipe.params()->with(0, Json(""))).modules);
}

}  // namespace
}  // namespace vd
