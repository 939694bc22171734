/*
 * Loads the shipped fonts once for the suite, then checks that the family names used in code
 * resolve to them and that the icon font has the needed glyphs. The first test asks Qt, which
 * depends on that loading; the second has fc-query read the font file directly and does not.
 */
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_option.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QRawFont>

#include <algorithm>

namespace vd {
namespace {

QString fontsDir() {
    return QDir(test::assetsDir()).filePath("fonts");
}

class AppFontsTest : public testing::Test {
  protected:
    // Runs before the first test of the suite; the count stays in a static because each test gets
    // its own fixture object.
    static void SetUpTestSuite() { loaded = loadAppFonts(fontsDir()); }
    static inline int loaded = 0;
};

TEST_F(AppFontsTest, ShippedFamiliesResolveUnderTheNamesTheCodeUses) {
    // Stops here when a font is missing, since Qt would quietly substitute another family and the
    // later failures would mislead.
    ASSERT_EQ(loaded, 3) << "fonts missing from " << fontsDir().toStdString()
                         << ": run scripts/fetch_fonts.sh and build vd_assets";
    const QFont icons(QString::fromUtf8(kPhosphorRegularFamily.data(), kPhosphorRegularFamily.size()));
    // QFontInfo gives the family really chosen, where QFont would only echo the requested name.
    EXPECT_EQ(QFontInfo(icons).family(), "Phosphor");
    const QRawFont raw = QRawFont::fromFont(icons);
    for (const AppThemeOption& option : appThemeOptions())
        EXPECT_TRUE(raw.supportsCharacter(option.icon)) << option.label;
    EXPECT_EQ(QFontInfo(QFont("CalSans")).family(), "Cal Sans");
}

TEST_F(AppFontsTest, IconFontCarriesTheCodePointsTheControlsUse) {
    // Asked of fontconfig, which reads the file itself.
    QProcess fc;
    fc.start("fc-query", {"--format=%{charset}", QDir(fontsDir()).filePath("Phosphor.ttf")});
    // Also false when fc-query cannot be started, so the tool must be installed.
    ASSERT_TRUE(fc.waitForFinished(30000));
    const QString charset = QString::fromUtf8(fc.readAllStandardOutput());
    ASSERT_FALSE(charset.isEmpty()) << fc.readAllStandardError().toStdString();
    std::vector<std::pair<uint, uint>> ranges;
    for (const QString& part : charset.split(' ', Qt::SkipEmptyParts)) {
        const QStringList ends = part.split('-');
        // A part is hexadecimal, either a range or a single code point: "20-7e" gives 0x20 to
        // 0x7E, while "e136" splits into one piece that serves as both ends.
        ranges.emplace_back(ends.front().toUInt(nullptr, 16), ends.back().toUInt(nullptr, 16));
    }
    const auto covered = [&](uint c) {
        return std::any_of(ranges.begin(), ranges.end(), [c](auto r) { return r.first <= c && c <= r.second; });
    };
    // Theme icons, the tick, close, caret, eyedropper and download glyphs.
    for (uint c : {0xE330u, 0xE46Au, 0xE18Eu, 0xE6C8u, 0xE1D6u, 0xEB42u, 0xE1AAu, 0xE472u, 0xE182u, 0xE4F6u, 0xE136u,
                   0xE568u, 0xE20Cu})
        EXPECT_TRUE(covered(c)) << std::hex << c;
}

}  // namespace
}  // namespace vd
