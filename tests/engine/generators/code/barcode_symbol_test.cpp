// The barcode symbol: the checks and messages before drawing, the schema, the bar geometry and
// a real scanner reading every symbology with and without its text band.
#include "code_test_helpers.h"
#include "engine/generators/code/barcode_symbol.h"
#include "engine/generators/code/code_symbol_catalog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// JSON runs through the schema before it reaches the symbol, so the tests below meet the same
// fallbacks and clamps as stored settings do. From there a payload is encoded, laid out as bars
// and an optional text band, and baked to an image, with each test stopping at the stage it
// checks. The last suite goes the whole way and compares a scanner's output with the text expected
// from the payload.
BarcodeSymbol barcode(const Json& json) { return BarcodeSymbol(BarcodeSymbol::schema()->fromJson(json)); }

// Folds both outcomes into one string so that a table needs a single expected column. The "ok "
// prefix keeps an encoded payload from being mistaken for a refusal.
std::string messageOf(const std::string& data, BarcodeSymbology symbology) {
    const BarcodeEncodeResult result = encodeBarcode(data, symbology);
    return std::holds_alternative<BarcodeEncodeError>(result) ? std::get<BarcodeEncodeError>(result).message
                                                             : "ok " + std::get<std::string>(result);
}

TEST(EncodeBarcode, ChecksTheTextAndExplainsEveryRefusal) {
    // The accepted rows show trimming and the added check digit. For 590123412345 the digits
    // weighted 1 and 3 in turn sum to 17 + 3 × 22 = 83, and 7 more reaches 90. A payload of spaces
    // gets the empty message even for Code 39, which can encode a space, so trimming comes before
    // that check.
    const struct {
        const char* data;
        BarcodeSymbology symbology;
        const char* expected;
    } cases[] = {
        {" 590123412345 ", BarcodeSymbology::ean13, "ok 5901234123457"},
        {"5901234123457", BarcodeSymbology::ean13, "ok 5901234123457"},
        {"5901234123450", BarcodeSymbology::ean13,
         "That check digit is wrong - EAN-13 expects 7 as the last digit. Delete it and it will be worked out for you."},
        {"", BarcodeSymbology::ean8, "EAN-8 needs a payload. 7 or 8 digits, for a package too small for EAN-13."},
        {"9638507", BarcodeSymbology::ean8, "ok 96385074"},
        {"03600029145A", BarcodeSymbology::upcA,
         "UPC-A takes digits only. 11 or 12 digits. The North American retail code."},
        {"5901234123", BarcodeSymbology::ean13,
         "EAN-13 cannot encode that. 12 or 13 digits. The 13th is the check digit and is worked out for you."},
        {"1540014128876", BarcodeSymbology::itf14, "ok 15400141288763"},
        {"978020137962", BarcodeSymbology::isbn, "ok 9780201379624"},
        {"590123412345", BarcodeSymbology::isbn,
         "ISBN cannot encode that. 12 or 13 digits, starting 978 or 979. Drawn as an EAN-13."},
        {"tessaryn", BarcodeSymbology::code128, "ok tessaryn"},
        {"  ", BarcodeSymbology::code39,
         "Code 39 needs a payload. Capitals, digits and - . $ / + % and a space. Older, and widely read."},
    };
    for (const auto& c : cases) EXPECT_EQ(messageOf(c.data, c.symbology), c.expected) << c.data;
}

TEST(BarcodeSymbol, SchemaSignatureAndReading) {
    EXPECT_EQ(BarcodeSymbol().signature(),
              "barcode|data=5901234123457|symbology=ean13|showText=true|textHeight=0.18|barWidthScale=1.0|quietZone=10");
    // Tokens match by case: "Code128" is unknown and falls back to the default symbology.
    EXPECT_EQ(barcode({{"symbology", "Code128"}}).symbology(), BarcodeSymbology::ean13);
    EXPECT_EQ(barcode({{"symbology", "code128"}}).symbology(), BarcodeSymbology::code128);
    EXPECT_EQ(barcode({{"textHeight", 0.9}}).effectiveTextHeight(), 0.5);
    // Hiding the text zeroes the band whatever height is stored.
    EXPECT_EQ(barcode({{"showText", false}}).effectiveTextHeight(), 0.0);
    EXPECT_EQ(barcode({{"quietZone", 99}}).effectiveQuietZone(), 40);
    // EAN-13 has 3 + 42 + 5 + 42 + 3 modules: the guards and two halves of six digits. The span
    // adds a quiet zone of 10 on both sides, giving 115.
    EXPECT_EQ(BarcodeSymbol().moduleCount(), 95);
    EXPECT_EQ(CodeSymbolCatalog::defaultsFor("barcode")->spanModules(), 115);
    // An unknown token gives null, so a caller has to test the pointer before using it.
    EXPECT_EQ(CodeSymbolCatalog::defaultsFor("nothing"), nullptr);
}

TEST(BarcodeSymbol, BarsFillTheSymbolAndLeaveRoomForTheBand) {
    // 345 units over 115 modules make one module 3 wide. The quiet zone then takes 30 on each
    // side, and the band takes 0.18 of the height, leaving bars 82 tall.
    const CodeGeometry g = barcode({{"data", " 590123412345 "}}).geometryFor(QSizeF(345, 100));
    EXPECT_EQ(g.bounds, QRectF(0, 0, 345, 100));
    EXPECT_EQ(g.symbolRect, QRectF(QPointF(30, 0), QPointF(315, 100)));
    ASSERT_TRUE(g.textBand);
    // The band shows the encoded text, trimmed and with its check digit, not the raw input.
    EXPECT_EQ(g.textBand->text, "5901234123457");
    EXPECT_EQ(g.textBand->rect, QRectF(QPointF(30, 82), QPointF(315, 100)));
    const CodeRect& first = std::get<CodeRect>(g.shapes.front().shape);
    EXPECT_EQ(first.rect, QRectF(30, 0, 3, 82));  // the start guard's first bar, one module

    // With no quiet zone a module is 1 wide. A half-width bar stays centred in its module, so the
    // first starts at 0.25 and the last ends at 94.75.
    const CodeGeometry narrow = barcode({{"barWidthScale", 0.5}, {"showText", false}, {"quietZone", 0}}).geometryFor(QSizeF(95, 40));
    EXPECT_FALSE(narrow.textBand);
    EXPECT_EQ(std::get<CodeRect>(narrow.shapes.front().shape).rect, QRectF(0.25, 0, 0.5, 40));
    EXPECT_EQ(std::get<CodeRect>(narrow.shapes.back().shape).rect.right(), 94.75);
    // The default symbology refuses "x", and a refused payload gives empty geometry.
    EXPECT_TRUE(barcode({{"data", "x"}}).geometryFor(QSizeF(100, 100)).isEmpty());
}

TEST(BarcodeRaster, ALongTextShrinksIntoItsBand) {
    const QImage image = test::bake(std::make_shared<BarcodeSymbol>(barcode({{"symbology", "code128"},
                                                                             {"data", "A LONG CODE 128 TEXT UNDER THE BARS"}})),
                                    QSizeF(300, 120));
    // Ink reaches into the band, but no further than the symbol's sides.
    bool inkInBand = false;
    // The band covers the lowest 0.18 × 120 = 21.6 rows, so row 110 crosses the text and not the
    // bars. qGray ignores alpha, so this also relies on a light background being painted: a
    // transparent black pixel would count as ink.
    for (int x = 0; x < 300; ++x)
        if (qGray(image.pixel(x, 110)) < 128) {
            inkInBand = true;
            EXPECT_GE(x, 10);
        }
    // Without this, a band with no text at all would pass, because the check in the loop would
    // never run.
    EXPECT_TRUE(inkInBand);
}

struct BarcodeScan {
    const char* symbology;
    const char* data;
    // What zbarimg prints, type prefix included. It can differ from the payload, which may lack
    // its check digit or carry spaces.
    const char* scanned;
};

class BarcodeScanTest : public ::testing::TestWithParam<std::tuple<BarcodeScan, bool>> {};

TEST_P(BarcodeScanTest, ZbarimgReadsTheExactText) {
    const auto& [c, showText] = GetParam();
    auto symbol = std::make_shared<BarcodeSymbol>(
        barcode({{"symbology", c.symbology}, {"data", c.data}, {"showText", showText}}));
    const int modules = symbol->spanModules();
    ASSERT_GT(modules, 0);
    // Three pixels for each module, quiet zones included, keep the module edges on whole pixels.
    const QImage image = test::bake(symbol, QSizeF(modules * 3, 180));
    const QString path =
        test::savePng(image, QString("barcode_%1_%2").arg(c.symbology, showText ? "text" : "bars"));
    // The whole trimmed output is compared, so a second symbol read from the same image would fail
    // too.
    EXPECT_EQ(test::scan(path), QString(c.scanned)) << path.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarcodeScanTest,
    ::testing::Combine(::testing::Values(BarcodeScan{"ean13", " 590123412345 ", "EAN-13:5901234123457"},
                                         BarcodeScan{"ean8", "96385074", "EAN-8:96385074"},
                                         BarcodeScan{"upcA", "036000291452", "UPC-A:036000291452"},
                                         BarcodeScan{"code128", "TESSARYN-128", "CODE-128:TESSARYN-128"},
                                         BarcodeScan{"code39", "TESSARYN", "CODE-39:TESSARYN"},
                                         BarcodeScan{"itf14", "15400141288763", "I2/5:15400141288763"},
                                         BarcodeScan{"isbn", "9780201379624", "ISBN-13:9780201379624"}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).symbology) + (std::get<1>(info.param) ? "_text" : "_bars");
    });

}  // namespace
}  // namespace vd
