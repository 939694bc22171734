/*
 * Checks the order in which text gives way to a box that is too small: it keeps its size if it
 * can, then wraps, then shrinks, and is cut with an ellipsis only at the smallest size allowed.
 * The helpers measure text at a given pixel size, and the tests build boxes from those widths to
 * decide which size has to win.
 */
#include "ui/widgets/fitted_text.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

namespace vd {
namespace {

QFont sized(int pixelSize) {
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

double widthAt(const QString& text, int pixelSize) {
    return QFontMetricsF(sized(pixelSize)).horizontalAdvance(text);
}

double lineAt(int pixelSize) {
    return QFontMetricsF(sized(pixelSize)).height();
}

// Boxes are measured from the font itself, so the cases hold for whichever face the system has.
TEST(FittedTextTest, KeepsWrapsShrinksAndOnlyThenCuts) {
    struct Case {
        const char* what;
        QString text;
        QSizeF box;
        TextFit fit;
        int pixelSize;
        QStringList lines;
        bool cut;
    };
    const QString two = QStringLiteral("Keyboard Backlight");
    const QString word = QStringLiteral("Temperature");
    const double wordWidth = widthAt(word, 12);
    // The box width sets the answer. One as wide as the text at 10 px and a single line high rules
    // out 12 and 11 as well as wrapping, so 10 is left. In the last case the box is 4 px narrower
    // than the word at its floor of 10.
    const std::vector<Case> cases = {
        {"fits as it is", word, {wordWidth, lineAt(12)}, {}, 12, {word}, false},
        {"two words wrap where two lines fit",
         two,
         {std::max(widthAt("Keyboard", 12), widthAt("Backlight", 12)), 2 * lineAt(12)},
         {.maxLines = 2},
         12,
         {"Keyboard", "Backlight"},
         false},
        {"a box one line high shrinks instead",
         two,
         {widthAt(two, 10), lineAt(12)},
         {.maxLines = 2, .smallestPixelSize = 9},
         10,
         {two},
         false},
        {"one word cannot wrap: it shrinks",
         word,
         {widthAt(word, 11), 2 * lineAt(12)},
         {.maxLines = 2},
         11,
         {word},
         false},
        {"below the floor it is cut",
         word,
         {widthAt(word, 10) - 4, lineAt(12)},
         {.smallestPixelSize = 10},
         10,
         {},
         true},
    };
    for (const Case& c : cases) {
        const FittedText fitted = fitText(c.text, sized(12), c.box, c.fit);
        EXPECT_EQ(fitted.font.pixelSize(), c.pixelSize) << c.what;
        EXPECT_EQ(fitted.cut, c.cut) << c.what;
        // How many letters survive a cut depends on the font, so only the ellipsis is checked. The
        // assertion on the size keeps front() off an empty list.
        if (c.cut) {
            ASSERT_EQ(fitted.lines.size(), 1) << c.what;
            EXPECT_TRUE(fitted.lines.front().endsWith(QChar(0x2026))) << c.what;
        } else {
            EXPECT_EQ(fitted.lines, c.lines) << c.what;
        }
        // The 0.01 leaves room for rounding in the fractional metrics.
        EXPECT_LE(fitted.width(), c.box.width() + 0.01) << c.what;
        EXPECT_LE(fitted.lineHeight() * fitted.lines.size(), c.box.height() + 0.01) << c.what;
    }
}

TEST(FittedTextTest, LabelsSideBySideShareTheSizeTheLongestNeeds) {
    const QStringList labels{"Black", "Silver", "Natural"};
    const QSizeF box(widthAt("Natural", 10), lineAt(12));
    EXPECT_EQ(commonFittedPixelSize(labels, sized(12), box, {.smallestPixelSize = 9}), 10);
    EXPECT_EQ(commonFittedPixelSize(labels, sized(12), {1, 1}, {.smallestPixelSize = 9}), 9) << "the floor";
    // With no labels there is nothing to shrink for, so the wanted size comes back.
    EXPECT_EQ(commonFittedPixelSize({}, sized(12), box, {}), 12);
}

}  // namespace
}  // namespace vd
