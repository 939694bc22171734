// The bounded font readers against FreeType and ttx on system fonts, hostile bytes, and the two
// ink registries with their built-in tables.
#include "core/fonts/bearing_code_points.h"
#include "core/fonts/font_file_metrics.h"
#include "core/fonts/font_generation.h"
#include "core/fonts/font_ink_extents.h"
#include "core/fonts/glyph_bearings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <string>

namespace vd {
namespace {

const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString kDejaVuOblique = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf");
const QString kCffCollection = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

std::string bytesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

// One attribute of the first element of a ttx dump of a table that matches the pattern.
double ttxValue(const QString& path, const QString& table, const QString& pattern) {
    QProcess ttx;
    ttx.start(QStringLiteral("ttx"), {"-q", "-t", table, "-o", "-", path});
    if (!ttx.waitForFinished(120000)) return -1;
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(QString::fromUtf8(ttx.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

TEST(FontInkExtents, BuiltInRowsMatchExactNamesAndPrintInShortestForm) {
    const auto calSans = FontInkExtents::instance().of("CalSans");
    ASSERT_TRUE(calSans);
    EXPECT_EQ(calSans->toString(), "FontInkTop(0.944, 1.059, 1.073, fullAccents: true, side: 0.192, capHeight: 0.72)");
    EXPECT_FALSE(FontInkExtents::instance().of("calsans"));
    EXPECT_EQ(FontInkExtents::instance().of("PhosphorRegular")->toString(),
              "FontInkTop(0.9375, 0.0, 0.9375, fullAccents: false, side: 0.0, capHeight: 0.0)");
}

TEST(FontInkExtents, FacesOfAFamilyMergeToTheirLargestReachAndRaiseTheRevisionOncePerChange) {
    const FontInkTop upright{0.8, 1.0, 1.1, true, 0.1, 0.7}, italic{0.82, 0.98, 1.1, false, 0.2, 0.7};
    EXPECT_EQ(upright.maxWith(italic), (FontInkTop{0.82, 1.0, 1.1, false, 0.2, 0.7}));

    const std::string regular = bytesOf(kDejaVu), oblique = bytesOf(kDejaVuOblique);
    if (regular.empty() || oblique.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontInkExtents& extents = FontInkExtents::instance();
    const auto revision = extents.revision();
    const auto generation = FontGeneration::current();
    extents.registerFont("Merged Test Family", regular);
    extents.registerFont("merged test FAMILY", oblique);
    EXPECT_EQ(extents.revision(), revision + 2);
    EXPECT_GT(FontGeneration::current(), generation);
    extents.registerFont("Merged Test Family", regular);
    EXPECT_EQ(extents.revision(), revision + 2) << "the same file again changes nothing";
    EXPECT_EQ(*extents.of("MERGED TEST FAMILY"), parseFontInkTop(regular)->maxWith(*parseFontInkTop(oblique)));
    extents.registerFont("Merged Test Family", "not a font");
    EXPECT_EQ(extents.revision(), revision + 2);
}

TEST(FontInkReaders, AgreeWithTtxAndFreeTypeOnATrueTypeFont) {
    const std::string bytes = bytesOf(kDejaVu);
    if (bytes.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const auto ink = parseFontInkTop(bytes);
    ASSERT_TRUE(ink);
    const double units = ttxValue(kDejaVu, "head", R"re(<unitsPerEm value="(\d+)")re");
    const double yMax = ttxValue(kDejaVu, "head", R"re(<yMax value="(-?\d+)")re");
    const double capTop = ttxValue(kDejaVu, "glyf", R"re(<TTGlyph name="H" xMin="-?\d+" yMin="-?\d+" xMax="-?\d+" yMax="(-?\d+)")re");
    ASSERT_GT(units, 0) << "ttx (fonttools) is needed";
    EXPECT_DOUBLE_EQ(ink->otherTop, yMax / units);
    EXPECT_DOUBLE_EQ(ink->capHeight, capTop / units);
    EXPECT_TRUE(ink->fullAccents);
    EXPECT_GT(ink->accentedTop, ink->basicTop);

    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face), 0);
    const auto bearings = parseGlyphBearings(bytes, bearingCodePoints());
    ASSERT_TRUE(bearings);
    int compared = 0;
    for (const std::uint32_t c : bearingCodePoints()) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) {
            EXPECT_FALSE(bearings->contains(c)) << c;
            continue;
        }
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        if (m.width == 0 || m.horiAdvance == 0) continue;
        ASSERT_TRUE(bearings->contains(c)) << c;
        const double em = face->units_per_EM;
        EXPECT_DOUBLE_EQ(bearings->at(c).left, m.horiBearingX / em) << c;
        EXPECT_DOUBLE_EQ(bearings->at(c).right, (m.horiAdvance - m.horiBearingX - m.width) / em) << c;
        ++compared;
    }
    EXPECT_GT(compared, 200);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    EXPECT_EQ(parseFaceStyle(bytes)->weight, 400);
    EXPECT_TRUE(parseFaceStyle(bytesOf(kDejaVuOblique))->italic);
}

TEST(FontInkReaders, ACffCollectionGivesItsBoxTopThreeTimesAndNoBearings) {
    const std::string bytes = bytesOf(kCffCollection);
    if (bytes.empty()) GTEST_SKIP() << "fonts-noto-cjk is not installed";
    const auto ink = parseFontInkTop(bytes);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->basicTop, ink->otherTop);
    EXPECT_EQ(ink->accentedTop, ink->otherTop);
    EXPECT_GT(ink->otherTop, 0.8);
    EXPECT_EQ(ink->side, 0.25);
    EXPECT_TRUE(ink->fullAccents);
    EXPECT_FALSE(parseGlyphBearings(bytes, bearingCodePoints()));
}

TEST(FontInkReaders, HostileBytesGiveNothingAndNeverReadOutside) {
    const std::string bytes = bytesOf(kDejaVu);
    if (bytes.empty()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    for (size_t length = 0; length < bytes.size(); length += 4093) {
        const std::string cut = bytes.substr(0, length);
        static_cast<void>(parseFontInkTop(cut));
        static_cast<void>(parseGlyphBearings(cut, bearingCodePoints()));
        static_cast<void>(parseFaceStyle(cut));
    }
    std::string many = bytes;
    many[4] = char(0xFF), many[5] = char(0xFF);  // 65535 tables
    EXPECT_FALSE(parseFontInkTop(many));
    std::string wild = bytes;
    const size_t tables = std::uint8_t(bytes[4]) << 8 | std::uint8_t(bytes[5]);
    for (size_t i = 12; i < 12 + 16 * tables; i += 16)  // every table far past the end
        wild[i + 8] = char(0xFF), wild[i + 9] = char(0xFF), wild[i + 10] = char(0xFF), wild[i + 11] = char(0xF0);
    EXPECT_FALSE(parseGlyphBearings(wild, bearingCodePoints()));
    EXPECT_FALSE(parseFontInkTop(std::string("ttcf\0\0\0\0\0\0\0\1\xFF\xFF\xFF\xF0", 16)));
    EXPECT_FALSE(parseFaceStyle(std::string()));
}

TEST(GlyphBearings, NearestFaceAndTheGeneratedTables) {
    const std::vector<std::string> noto{"400", "600", "100", "900"}, instrument{"400", "400i"};
    EXPECT_EQ(closestFaceKey(noto, 500, false), "400") << "the earlier of two at the same distance";
    EXPECT_EQ(closestFaceKey(noto, 800, false), "900");
    EXPECT_EQ(closestFaceKey(instrument, 400, true), "400i");
    EXPECT_EQ(closestFaceKey(std::vector<std::string>{"700"}, 400, true), "700") << "nearest upright for italic";
    EXPECT_FALSE(closestFaceKey({}, 400, false));

    GlyphBearings& bearings = GlyphBearings::instance();
    const auto h = bearings.of("CalSans", 'H', false, 700), j = bearings.of("CalSans", 'j', false, 400);
    ASSERT_TRUE(h && j) << "generated from the shipped Cal Sans";
    EXPECT_EQ(h->left, h->right) << "a symmetric H";
    EXPECT_LT(j->left, 0) << "the j's tail reaches left of its advance";
    EXPECT_TRUE(bearings.of("DMMono", 'A', false, 500));
    EXPECT_FALSE(bearings.of("DMMono", 0x1EA0, false, 400)) << "a letter the shipped face lacks";
    EXPECT_FALSE(bearings.of("CalSans", 0x4E00, false, 400)) << "not a kept code point";
    EXPECT_FALSE(bearings.of("NoSuchFamily", 'A', false, 400));
    const std::string regular = bytesOf(kDejaVu);
    if (regular.empty()) return;
    bearings.registerFont("Bearing Test", regular);
    EXPECT_EQ(bearings.of("bearing test", 'A', true, 900), parseGlyphBearings(regular, bearingCodePoints())->at('A'));
}

}  // namespace
}  // namespace vd
