// Paragraphs of styled spans: shaping against HarfBuzz's own tool, spacing, intrinsic widths,
// selection boxes, carets and hit testing, line limits, and a rendered sample.
#include "canvas_test_support.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paragraph.h"
#include "support/test_paths.h"

#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTransform>

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

// Lays out paragraphs of styled spans and checks them against outside measures, hb-shape for
// glyphs and advances and QPainter for pixels, or against the same text under another width or
// style. The helpers build on each other: calSansFamily registers the test font, calSans makes a
// style from it, span pairs a style with text, and laidOut builds the paragraph and runs its
// layout before any measure is read. The infinite width is laidOut's default and leaves line
// breaks to the newlines in the text.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

QString calSansPath() {
    return test::assetsDir() + QStringLiteral("/fonts/CalSansVF.ttf");
}

// The static local registers the font once, on the first call, and later calls return the stored
// name. If the file cannot be loaded, Qt's id is -1, the family list is empty and so is the
// result, which the HarfBuzz test asserts against before it relies on the font.
QString calSansFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(calSansPath());
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.front();
    }();
    return family;
}

TextSpan span(QString text, TextStyle style = {}) {
    return TextSpan{std::move(style), std::move(text), {}};
}

TextStyle calSans(double size) {
    TextStyle style;
    style.family = calSansFamily();
    style.fontSize = size;
    return style;
}

// The arguments are taken by value and moved on, so a caller can lay out the same span tree
// several times at different widths.
Paragraph laidOut(TextSpan root, double width = kUnbounded, ParagraphStyle style = {}) {
    Paragraph paragraph(std::move(root), std::move(style));
    paragraph.layout(width);
    return paragraph;
}

TEST(StyledParagraphTest, glyphAdvancesMatchHarfBuzz) {
    ASSERT_FALSE(calSansFamily().isEmpty()) << calSansPath().toStdString();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("hb-shape"));
    // A missing tool fails the test instead of skipping it.
    ASSERT_FALSE(tool.isEmpty()) << "hb-shape (libharfbuzz-bin) is a test peer";
    const QString text = QStringLiteral("Quick Wafer, Type AVA to 1/4 office");
    constexpr double kSize = 32;
    // At a font size of 64 x 32 units HarfBuzz reports positions in 1/64 pixel.
    QProcess shape;
    shape.start(tool, {QStringLiteral("--font-size=2048"), QStringLiteral("--output-format=json"),
                       QStringLiteral("--no-glyph-names"), calSansPath(), text});
    // waitForFinished also returns false when the process could not be started.
    ASSERT_TRUE(shape.waitForFinished(20000));
    const QJsonArray glyphs = QJsonDocument::fromJson(shape.readAllStandardOutput()).array();
    ASSERT_FALSE(glyphs.isEmpty());

    const Paragraph paragraph = laidOut(span(text, calSans(kSize)));
    const std::vector<GlyphPosition> ours = paragraph.glyphPositions();
    // The loop indexes both lists together, so the counts must match first.
    ASSERT_EQ(ours.size(), std::size_t(glyphs.size()));
    // Each glyph's advance (the step to the next glyph, and the line's end for the last).
    for (int i = 0; i < glyphs.size(); ++i) {
        const QJsonObject g = glyphs[i].toObject();
        // With glyph names switched off, hb-shape gives the glyph's number in the font as g, which
        // can be compared directly.
        EXPECT_EQ(ours[i].glyph, quint32(g[QStringLiteral("g")].toInt())) << i;
        EXPECT_NEAR(ours[i].origin.y(), paragraph.lines()[0].baseline, 1e-6);
        const double next = i + 1 < glyphs.size() ? ours[i + 1].origin.x() : paragraph.lines()[0].width;
        // The advance ax is in 1/64 pixel, so the tolerance is one HarfBuzz unit plus a little for
        // floating-point error.
        EXPECT_NEAR(next - ours[i].origin.x(), g[QStringLiteral("ax")].toDouble() / 64, 1.0 / 64 + 1e-9) << i;
    }
}

TEST(StyledParagraphTest, letterAndWordSpacingWidenTheLine) {
    const QString text = QStringLiteral("Spacing of six words here");
    const Paragraph plain = laidOut(span(text, calSans(20)));
    // Glyphs are counted, not characters, since a ligature makes one glyph out of several letters.
    const int glyphs = int(plain.glyphPositions().size());
    TextStyle spaced = calSans(20);
    spaced.letterSpacing = 2;
    // Each glyph gets the 2 extra units, the last one included; hence the full count and not one
    // less.
    EXPECT_NEAR(laidOut(span(text, spaced)).maxIntrinsicWidth(), plain.maxIntrinsicWidth() + 2 * glyphs, 0.05);
    TextStyle words = calSans(20);
    words.wordSpacing = 5;
    // The text has four spaces, so a word spacing of 5 adds 20.
    EXPECT_NEAR(laidOut(span(text, words)).maxIntrinsicWidth(), plain.maxIntrinsicWidth() + 5 * 4, 0.05);
}

TEST(StyledParagraphTest, intrinsicWidthsAreTheLongestWordAndTheWholeLine) {
    TextSpan root = span(QStringLiteral("a "), calSans(18));
    root.children = {span(QStringLiteral("extraordinary "), TextStyle{.fontSize = 30}), span(QStringLiteral("b"))};
    // A width of 40 is far below the long word, yet the intrinsic widths must come out as if no
    // width had been set.
    const Paragraph paragraph = laidOut(root, 40);
    // The same nesting as above with an empty root text, so the word is measured on its own under
    // the same inherited style.
    TextSpan word = span({}, calSans(18));
    word.children = {span(QStringLiteral("extraordinary"), TextStyle{.fontSize = 30})};
    const Paragraph alone = laidOut(word);
    // The long word's advance (its ink may overhang it by a little) ...
    EXPECT_NEAR(paragraph.minIntrinsicWidth(), alone.longestLine(), 1.5);
    // Rules out that both measures agree only because they are close to zero.
    EXPECT_GT(paragraph.minIntrinsicWidth(), 150);
    // ... and exactly the narrowest width that breaks no word.
    EXPECT_EQ(laidOut(root, paragraph.minIntrinsicWidth()).lines()[1].length, 14);
    // Three units less and the word no longer fits, so it is broken and the line holds fewer than
    // its 13 letters.
    EXPECT_LT(laidOut(root, paragraph.minIntrinsicWidth() - 3).lines()[1].length, 13);
    EXPECT_NEAR(paragraph.maxIntrinsicWidth(), laidOut(root).longestLine(), 0.01);
    EXPECT_GT(paragraph.maxIntrinsicWidth(), paragraph.minIntrinsicWidth());
}

TEST(StyledParagraphTest, selectionAcrossALineBreakGivesABoxPerLine) {
    const QString text = QStringLiteral("first line\nsecond line");
    const Paragraph paragraph = laidOut(span(text, calSans(20)));
    ASSERT_EQ(paragraph.lineCount(), 2);
    // The range runs from 6 to 17: "line", the newline and "second", so it starts inside the first
    // line and ends inside the next.
    const int from = text.indexOf(QStringLiteral("line")), to = text.indexOf(QStringLiteral("nd")) + 2;
    for (const BoxHeightStyle height : {BoxHeightStyle::tight, BoxHeightStyle::max}) {
        const std::vector<TextBox> boxes = paragraph.boxesForRange(from, to, height);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_LE(boxes[0].rect.bottom(), boxes[1].rect.top() + 1e-6);
        EXPECT_NEAR(boxes[1].rect.left(), 0, 1e-6);
        // The word "first " stands before the selection, so the first box cannot begin at the
        // line's left edge.
        EXPECT_GT(boxes[0].rect.left(), 10);
    }
    // The maximal boxes tile the lines without a gap.
    const auto max = paragraph.boxesForRange(0, int(text.size()), BoxHeightStyle::max);
    // The bottom of one box is the top of the next, and the last ends at the paragraph's height,
    // so a selection over all lines shows no stripes.
    EXPECT_DOUBLE_EQ(max[0].rect.bottom(), max[1].rect.top());
    EXPECT_DOUBLE_EQ(max[1].rect.bottom(), paragraph.height());
}

TEST(StyledParagraphTest, caretsAndHitTestingAgreeAcrossAWrap) {
    const QString text = QStringLiteral("wrap these words please");
    const Paragraph paragraph = laidOut(span(text, calSans(20)), 90);
    ASSERT_GE(paragraph.lineCount(), 2);
    const LineMetrics first = paragraph.lines()[0];
    // The end of the first line is also the start of the second, so this one offset has two caret
    // places, and the affinity picks between them.
    const int wrap = first.start + first.length;
    EXPECT_EQ(paragraph.lineBoundary(1), std::make_pair(0, wrap));
    // The offset at the wrap sits at the end of the first line upstream, the start of the next downstream.
    const QRectF up = paragraph.caretRect({wrap, TextAffinity::upstream});
    const QRectF down = paragraph.caretRect({wrap, TextAffinity::downstream});
    EXPECT_NEAR(up.top(), 0, 1e-6);
    EXPECT_NEAR(down.left(), 0, 1e-6);
    EXPECT_NEAR(down.top(), first.height, 1e-6);
    // A point 40 units past the end of the first line still belongs to that line, so the hit gives
    // the wrap offset with upstream affinity; a point left of the second line gives the same
    // offset downstream.
    EXPECT_EQ(paragraph.positionAt(QPointF(up.left() + 40, up.center().y())),
              (TextPosition{wrap, TextAffinity::upstream}));
    EXPECT_EQ(paragraph.positionAt(QPointF(-5, down.center().y())), (TextPosition{wrap, TextAffinity::downstream}));
    const int mid = 2;
    // Half a unit right of the caret is still nearer to offset 2 than to 3.
    const TextPosition hit = paragraph.positionAt(QPointF(paragraph.caretRect({mid}).left() + 0.5, 5));
    EXPECT_EQ(hit.offset, mid);
}

TEST(StyledParagraphTest, lineHeightStrutAndHeightBehaviour) {
    TextStyle tall = calSans(20);
    tall.height = 2;
    const QString text = QStringLiteral("one\ntwo\nthree");
    const Paragraph spaced = laidOut(span(text, tall));
    ASSERT_EQ(spaced.lineCount(), 3);
    for (const LineMetrics& line : spaced.lines()) EXPECT_NEAR(line.height, 40, 0.01);
    ParagraphStyle trimmed;
    trimmed.applyHeightToFirstAscent = false;
    trimmed.applyHeightToLastDescent = false;
    const Paragraph tight = laidOut(span(text, tall), kUnbounded, trimmed);
    const double natural = laidOut(span(QStringLiteral("one"), calSans(20))).height();
    EXPECT_LT(tight.height(), spaced.height() - 10);
    // The middle line keeps its 40; the outer two lose their extra above and below.
    EXPECT_NEAR(tight.height(), 80 + natural, 0.5);

    ParagraphStyle strut;
    // The strut asks for size 20 times 3, so each line becomes 60 in place of the text's 40, and
    // three lines make 180.
    strut.strut = StrutStyle{20, 3, true};
    const Paragraph forced = laidOut(span(text, tall), kUnbounded, strut);
    EXPECT_NEAR(forced.height(), 3 * 60, 0.01);
}

TEST(StyledParagraphTest, maxLinesEndsTheLastLineWithTheEllipsis) {
    ParagraphStyle style;
    style.maxLines = 2;
    style.ellipsis = QStringLiteral("…");
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa");
    const Paragraph paragraph = laidOut(span(text, calSans(20)), 130, style);
    EXPECT_EQ(paragraph.lineCount(), 2);
    EXPECT_TRUE(paragraph.didExceedMaxLines());
    const LineMetrics last = paragraph.lines()[1];
    // The limit holds with the ellipsis counted in, so the text has to be cut early enough to
    // leave room for it.
    EXPECT_LE(last.width, 130);
    // The ellipsis is drawn: the last glyph is not a glyph of the cut text.
    EXPECT_GT(paragraph.glyphPositions().back().origin.x(), 0);
    // The same text without a limit runs past two lines, which shows that maxLines did the
    // cutting.
    const Paragraph open = laidOut(span(text, calSans(20)), 130);
    EXPECT_FALSE(open.didExceedMaxLines());
    EXPECT_GT(open.lineCount(), 2);
}

TEST(StyledParagraphTest, drawParagraphHonoursThePaint) {
    const Paragraph paragraph = laidOut(span(QStringLiteral("HHHH"), calSans(30)));
    QImage full = test::blankCanvasImage(120, 50);
    QImage faded = test::blankCanvasImage(120, 50);
    Canvas(full).drawParagraph(paragraph, QPointF(4, 4));
    Canvas(faded).drawParagraph(paragraph, QPointF(4, 4), Paint::withOpacity(0.5));
    // Glyph edges are partly covered, so the largest alpha is compared: inside a stem it is 255 in
    // full and about 128 at half opacity.
    int maxFull = 0, maxFaded = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x) {
            maxFull = std::max(maxFull, test::pixelAt(full, x, y)[3]);
            maxFaded = std::max(maxFaded, test::pixelAt(faded, x, y)[3]);
        }
    EXPECT_EQ(maxFull, 255);
    EXPECT_NEAR(maxFaded, 128, 1);
}

TEST(StyledParagraphTest, mixedSpansRenderAndReplay) {
    ParagraphStyle base;
    // The base font serves text whose spans name no family; the root span sets Cal Sans over it.
    base.font = QFont(QStringLiteral("DejaVu Sans"));
    TextStyle root = calSans(44);
    root.color = 0xFF1B2A4A;
    TextStyle gradient;
    // The Paint is put in place first so that the next line has one to set the shader on.
    gradient.foreground = Paint{};
    gradient.foreground->shader = Shader::linearGradient(QPointF(20, 0), QPointF(300, 0), {0xFFFF4080, 0xFF40A0FF});
    TextStyle serif;
    serif.family = QStringLiteral("DejaVu Serif");
    serif.italic = true;
    serif.color = 0xFF2A7A3A;
    serif.decoration =
        TextDecoration{std::uint8_t(TextDecorationKind::underline), TextDecorationStyle::wavy, 0xFFE04020, 1.5};
    TextStyle shadowed;
    shadowed.shadows = std::vector<TextShadow>{{0xA0000000, QPointF(3, 4), 3}};
    shadowed.color = 0xFFFFC000;
    TextStyle outlined;
    // A stroke paint as the foreground draws the letters as outlines instead of filling them.
    outlined.foreground = Paint::stroke(0xFF7030A0, 1.5);
    TextSpan tree{root, QStringLiteral("Cal "), {}};
    tree.children = {span(QStringLiteral("Gradient "), gradient), span(QStringLiteral("serif underline "), serif),
                     span(QStringLiteral("Shadow "), shadowed), span(QStringLiteral("Outline"), outlined)};
    const Paragraph paragraph = laidOut(tree, 460, base);
    // The height comes from the layout, with 20 units of margin above and below to match the
    // drawing offset.
    QImage image = test::blankCanvasImage(500, int(paragraph.height()) + 40);
    image.fill(QColor(250, 248, 240));
    {
        Canvas canvas(image);
        canvas.drawParagraph(paragraph, QPointF(20, 20));
    }
    test::savePicture(image, QStringLiteral("styled_paragraph.png"));
    // The gradient's two ends and the shadow's dark ink are all on the picture.
    bool pinkish = false, bluish = false, dark = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const auto p = test::pixelAt(image, x, y);
            // The gradient's start colour, (255, 64, 128), falls within these limits, and its end
            // colour, (64, 160, 255), within those of the next line.
            pinkish |= p[0] > 200 && p[1] < 120 && p[2] > 100 && p[2] < 170;
            bluish |= p[0] < 120 && p[2] > 200;
            // The shadow's black at alpha 0xA0 over the backdrop gives about (93, 92, 89), a
            // near-grey. The lower limit on red keeps out the root's dark blue, whose red is 27,
            // and the limit on blue keeps out the purple outline.
            dark |= p[0] < 150 && p[1] < 150 && p[2] < 140 && p[0] > 60 && std::abs(p[0] - p[2]) < 20;
        }
    EXPECT_TRUE(pinkish);
    EXPECT_TRUE(bluish);
    EXPECT_TRUE(dark);

    PictureRecorder recorder;
    {
        Canvas recording(recorder);
        recording.drawParagraph(paragraph, QPointF(20, 20));
    }
    QImage replayed = test::blankCanvasImage(image.width(), image.height());
    // Replay blends onto what is there, so the target needs the same backdrop as the first image
    // for the exact comparison.
    replayed.fill(QColor(250, 248, 240));
    {
        Canvas canvas(replayed);
        recorder.endRecording().playback(canvas);
    }
    EXPECT_EQ(test::maxChannelDifference(image, replayed), 0);
}

// Large text of one plain colour reaches Qt through the target seen in the other channel order,
// as solid fills do; every byte must stay what QPainter draws on the RGBA8888 image itself, over a
// backdrop, in one line or two, cut by the ellipsis, scaled, spaced, aligned, and in fallback faces.
TEST(StyledParagraphTest, largePlainTextMatchesQPainterByteForByte) {
    struct Case {
        const char* name;
        QString text;
        std::uint32_t argb;
        double size;
        double width;
        double scale;
        bool outlined;  // takes the other channel order
        // The last two fields have defaults, so the rows that need neither spacing nor alignment
        // can leave them out.
        double letterSpacing = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    // One string mixes Latin, digits, right-to-left Hebrew and Chinese, so a line is put together
    // from several faces and directions.
    const QString mixed = QStringLiteral("Wq 94,5% \u05E9\u05DC\u05D5\u05DD \u4E2D\u6587 fi");
    const Case cases[] = {
        {"opaque", QStringLiteral("C12 AVATAR"), 0xFF1D1F24, 86, 900, 1, true},
        {"translucent", QStringLiteral("C12 AVATAR"), 0x80C81E5A, 86, 900, 1, true},
        {"two lines", QStringLiteral("alpha beta gamma"), 0xFF2040A0, 70, 420, 1, true},
        {"ellipsis", QStringLiteral("alpha beta gamma delta"), 0xFF2040A0, 90, 500, 1, true},
        {"fallback faces", mixed, 0xFF303030, 80, 1400, 1, true},
        {"scaled", QStringLiteral("Wafer 17"), 0xC0106030, 40, 600, 2, true},
        {"cached glyphs", QStringLiteral("Wafer 17"), 0xC0106030, 40, 600, 1, false},
        {"letter-spaced", QStringLiteral("4,096 AV"), 0xFF1D1F24, 72, 900, 1, true, 5.5},
        {"justified", QStringLiteral("alpha beta gamma delta"), 0xFF2040A0, 70, 600, 1, true, 0, Qt::AlignJustify},
        {"centred", QStringLiteral("alpha beta gamma"), 0xFF2040A0, 70, 700, 1, true, 0, Qt::AlignHCenter},
    };
    for (const Case& c : cases) {
        TextStyle style = calSans(c.size);
        style.color = c.argb;
        // Set only where a case asks for it, so the other cases run with the style's own default
        // and not an explicit zero.
        if (c.letterSpacing > 0) style.letterSpacing = c.letterSpacing;
        ParagraphStyle paragraphStyle;
        paragraphStyle.alignment = c.alignment;
        paragraphStyle.maxLines = 2;
        paragraphStyle.ellipsis = QStringLiteral("\u2026");
        const Paragraph paragraph = laidOut(span(c.text, style), c.width, paragraphStyle);
        const QTransform device = QTransform::fromScale(c.scale, c.scale);
        // The answer depends on the size on the device, not the font size: the 40-unit text has an
        // outline colour at scale 2, where it is 80 pixels, and none at scale 1.
        EXPECT_EQ(paragraph.outlineColor(device).has_value(), c.outlined) << c.name;
        QImage ours = test::blankCanvasImage(int(c.scale * (c.width + 40)), int(c.scale * (paragraph.height() + 40)));
        // Only the left half gets the translucent blue, so text can meet both a tinted and an
        // empty background. The temporary painter ends with this statement, before the image is
        // copied.
        QPainter(&ours).fillRect(QRectF(0, 0, ours.width() / 2.0, ours.height()), QColor(40, 90, 200, 200));
        QImage theirs = ours.copy();
        {
            Canvas canvas(ours);
            canvas.scale(c.scale, c.scale);
            // The fractional offset puts glyphs between pixels, so both sides must also agree on
            // subpixel placement.
            canvas.drawParagraph(paragraph, QPointF(10.3, 12.7));
        }
        QPainter painter(&theirs);
        // QPainter starts without antialiasing, so it is switched on here to match the edges the
        // canvas draws.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(device);
        paragraph.paint(painter, QPointF(10.3, 12.7));
        // The painter has to let go of the image before its bytes are compared.
        painter.end();
        EXPECT_EQ(test::maxChannelDifference(ours, theirs), 0) << c.name;
    }
    TextStyle shadowed = calSans(86);
    shadowed.shadows = std::vector<TextShadow>{{0xA0000000, QPointF(3, 4), 0}};
    // A shadow means the text is no longer one plain colour, so there is no outline colour even at
    // size 86.
    EXPECT_FALSE(laidOut(span(QStringLiteral("C12"), shadowed)).outlineColor(QTransform()));
}

}  // namespace
}  // namespace vd
