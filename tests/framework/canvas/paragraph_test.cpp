// Plain-text paragraphs: line breaking, metrics and drawing.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

// Shared by all the tests here: the wrap width of 80 and the pixel bounds below hold for this
// size.
const QFont kFont(QStringLiteral("DejaVu Sans"), 16);

TEST(ParagraphTest, markupIsTextNotFormatting) {
    const QString text = QStringLiteral("<b>bold</b> &amp;");
    Paragraph paragraph(text, ParagraphStyle{kFont});
    // Unlimited width leaves newlines as the only cause of a break.
    paragraph.layout(std::numeric_limits<double>::infinity());
    ASSERT_EQ(paragraph.lineCount(), 1);
    // All 17 characters must survive; parsed as markup, only the six of "bold &" would remain.
    EXPECT_EQ(paragraph.lines()[0].length, text.size());
    EXPECT_NEAR(paragraph.longestLine(), QFontMetricsF(kFont).horizontalAdvance(text), 0.5);
}

TEST(ParagraphTest, breaksAtNewlinesAndToTheWidth) {
    Paragraph paragraph(QStringLiteral("one two three four five six\nseven"), ParagraphStyle{kFont});
    paragraph.layout(std::numeric_limits<double>::infinity());
    EXPECT_EQ(paragraph.lineCount(), 2);
    paragraph.layout(80);
    // The newline accounts for two lines, so more than three proves that the width broke the text
    // as well.
    EXPECT_GT(paragraph.lineCount(), 3);
    EXPECT_LE(paragraph.longestLine(), 80);
    EXPECT_NEAR(paragraph.height(), paragraph.lineCount() * paragraph.lines()[0].height, 0.01);

    ParagraphStyle limited{kFont};
    limited.maxLines = 2;
    // The same text at the same width just took over three lines, so two can only come from the
    // cap.
    Paragraph capped(paragraph.text(), limited);
    capped.layout(80);
    EXPECT_EQ(capped.lineCount(), 2);
}

TEST(ParagraphTest, drawsInItsColourInsideItsBoxAndThroughAClipPath) {
    Paragraph paragraph(QStringLiteral("HHHH"), ParagraphStyle{kFont, 0xFFFF0000});
    paragraph.layout(200);
    for (const bool clipped : {false, true}) {
        QImage image = test::blankCanvasImage(120, 40);
        Canvas canvas(image);
        if (clipped) {
            QPainterPath left;
            // Spans x from -40 to 50, so its curved right edge bounds the ink at 50.
            left.addEllipse(QRectF(-40, -40, 90, 120));  // an anti-aliased clip: the masked route
            canvas.clipPath(left);
        }
        canvas.drawParagraph(paragraph, QPointF(5, 5));
        int inked = 0, beyond = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const auto p = test::pixelAt(image, x, y);
                // Untouched pixels carry no colour to check; faint edge pixels still count.
                if (p[3] == 0) continue;
                EXPECT_EQ(p[1], 0);
                // One pixel of slack past the right and bottom edges allows for anti-aliasing.
                ++(x < 5 + paragraph.longestLine() + 1 && y < 5 + paragraph.height() + 1 ? inked : beyond);
                if (clipped) {
                    EXPECT_LT(x, 50);
                }
            }
        // Without this, a paragraph that drew nothing would pass.
        EXPECT_GT(inked, 20) << clipped;
        EXPECT_EQ(beyond, 0) << clipped;
    }
}

}  // namespace
}  // namespace vd
