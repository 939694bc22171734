// The text layer's layouts (wrapped slots, fitted lines, text on a path), its bounds and ink
// reach, and the relayout once a font registers.
#include "core/fonts/font_face_registration.h"
#include "layers/text/fit_lines.h"
#include "layers/text/text_block.h"
#include "layers/text/text_on_path.h"
#include "layers/text/text_span_builder.h"
#include "layers/text/text_span_source.h"
#include "layers/text/wrapped_text_layout.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Builds a layer with a fixed id and name, so that tests differ in their text fields and box
// alone.
std::shared_ptr<const TextLayer> textLayer(TextLayerFields fields, QRectF box = QRectF(0, 0, 400, 100)) {
    LayerCommon common;
    common.id = "t";
    common.name = "t";
    common.bounds = box;
    return std::make_shared<TextLayer>(common, std::move(fields));
}

// The default family is one no test registers, so these layers have no ink data and use the
// fallback measures unless a test names another family.
TextLayerFields text(QString content, double size, std::string family = "NoSuchFamily") {
    TextLayerFields f;
    f.content = std::move(content);
    f.fontSize = size;
    f.fontFamily = std::move(family);
    return f;
}

// Polygon and bounds describe the same rectangle, and the offset is 0, so free slots end exactly
// at its edges.
WrapObstacle box(QRectF rect, TextWrapSide side = TextWrapSide::both) {
    WrapObstacle o;
    o.polygons = {QPolygonF(rect)};
    o.bounds = rect;
    o.wrap.offset = 0;
    o.wrap.side = side;
    return o;
}

// The two empty arguments leave the text in its base style throughout.
SpanBuilder plainSpans(const QString& text, double size) {
    return spanBuilderFor(text, baseTextStyleFor("", QFont::StyleNormal, QFont::Normal, size), {}, {});
}

TEST(WrappedLayout, SlotsBandsAndParagraphs) {
    // A slot of exactly the minimum is made, a narrower one never.
    EXPECT_EQ(freeSlots({box(QRectF(30, 0, 140, 50))}, 0, 20, 30, 200).size(), 2u);
    // The band runs from 0 to 20, the minimum is 30 and the width 200. This obstacle covers 29.5
    // to 170.5 and leaves 29.5 on both sides, half a unit too little.
    EXPECT_EQ(freeSlots({box(QRectF(29.5, 0, 141, 50))}, 0, 20, 30, 200).size(), 0u);
    // The minimum is capped at the box width: 1.5 x 20 = 30 would rule out a box of 25, so 25 is
    // passed.
    EXPECT_EQ(freeSlots({}, 0, 20, std::min(1.5 * 20, 25.0), 25).size(), 1u) << "a narrow box is one slot";
    // An equal room on both sides keeps the text on the left.
    const auto largest = freeSlots({box(QRectF(80, 0, 40, 50), TextWrapSide::largest)}, 0, 20, 30, 200);
    ASSERT_EQ(largest.size(), 1u);
    // The obstacle from 80 to 120 leaves 80 on both sides, and the tie goes to the left slot.
    EXPECT_EQ(largest.front(), std::pair(0.0, 80.0));
    // The obstacle ends at 50 and the band starts at 60, so the full width is free.
    EXPECT_TRUE(freeSlots({box(QRectF(80, 0, 40, 50))}, 60, 80, 30, 200).size() == 1) << "below the obstacle";

    const QString lines = QStringLiteral("a\n\nb");
    const WrappedTextLayout layout = computeWrappedLayout(lines, {}, plainSpans(lines, 20), TextAlign::left, 20, 200);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(layout.lines[0].range, (std::pair<qsizetype, qsizetype>(0, 1)));
    // Ranges leave out the line breaks at offsets 1 and 2, so the blank line is the empty range
    // (2, 2).
    EXPECT_EQ(layout.lines[1].range, (std::pair<qsizetype, qsizetype>(2, 2)));
    EXPECT_EQ(layout.lines[2].range, (std::pair<qsizetype, qsizetype>(3, 4)));
    // A blank line still takes up height.
    EXPECT_GT(layout.lines[2].origin.y(), layout.lines[1].origin.y());

    // A centred obstacle: the paragraph fills the left slot, then the right one of the same band.
    const QString words = QStringLiteral("one two three four five six seven eight nine ten");
    // The obstacle starts above the text and is 1000 tall, so the bands used here are split into 0
    // to 90 and 110 to 200.
    const WrappedTextLayout around = computeWrappedLayout(words, {box(QRectF(90, -10, 20, 1000))},
                                                          plainSpans(words, 20), TextAlign::left, 20, 200);
    ASSERT_GE(around.lines.size(), 3u);
    EXPECT_EQ(around.lines[0].origin, QPointF(0, 0));
    EXPECT_EQ(around.lines[1].origin.x(), 110);
    EXPECT_EQ(around.lines[1].origin.y(), 0);
    // The second line may start later than the first one ends, because a space at the break can
    // belong to neither.
    EXPECT_EQ(around.lines[0].range.second <= around.lines[1].range.first, true);
}

TEST(TextOnPath, PlacementAlignmentFlipAndLaps) {
    // Pairs hold a cluster's index and its advance; the advances add up to 60.
    const std::vector<ClusterAdvance> sixty{{0, 12}, {1, 18}, {2, 30}};
    struct Case {
        TextAlign align;
        double start;
        double first;
    };
    // On a path of 100 the text leaves 40 free: centring skips 20 and right alignment 40. A start
    // of 10 moves left-aligned text by 10.
    for (const Case& c : {Case{TextAlign::left, 0, 0}, Case{TextAlign::center, 0, 20}, Case{TextAlign::right, 0, 40},
                          Case{TextAlign::left, 10, 10}})
        EXPECT_EQ(placeClusters(sixty, 100, false, c.align, c.start, false).front().distance, c.first);
    // Flipped text runs from the far end of the path, so distances count down from 100 by the
    // advances already used.
    const auto flipped = placeClusters({{0, 12}, {1, 5}}, 100, false, TextAlign::left, 0, true);
    EXPECT_EQ(flipped[0].distance, 100) << "the first cluster covers [88, 100]";
    EXPECT_EQ(flipped[1].distance, 88) << "the next one [83, 88]";
    const auto lap = placeClusters({{0, 20}, {1, 20}, {2, 70}, {3, 5}}, 100, true, TextAlign::left, 90, false);
    ASSERT_EQ(lap.size(), 3u) << "one lap at most";
    // The second cluster starts at 90 + 20 = 110, which wraps to 10. The third begins 40 into the
    // lap, while the fourth would begin 110 into it, past the length of 100, and is dropped.
    EXPECT_EQ(lap[1].distance, 10);
    // Negative is up. On the path the box top is 16 above it, above lifts it by 16 + 4 = 20, and
    // below hangs the box from the path.
    EXPECT_EQ(pathBoxTop(PathBaseline::on, 16, 4), -16);
    EXPECT_EQ(pathBoxTop(PathBaseline::above, 16, 4), -20);
    EXPECT_EQ(pathBoxTop(PathBaseline::below, 16, 4), 0);
}

TEST(TextOnPath, ARunsLetterSpacingCountsOnce) {
    PathTextRequest request;
    request.text = QStringLiteral("AB");
    request.fontSize = 40;
    // A straight level path makes distance along it equal to the change in x, so spacing can be
    // read from glyph positions.
    request.path.anchors = {PathAnchor{QPointF(0, 100)}, PathAnchor{QPointF(1000, 100)}};
    const PathTextLayout plain = layoutTextOnPath(request);
    // The run covers both letters; without it the same request gives the plain layout to compare
    // with.
    TextStyleRun spaced{0, 2};
    spaced.letterSpacing = 10;
    request.runs = {spaced};
    const PathTextLayout withRun = layoutTextOnPath(request);
    ASSERT_EQ(plain.glyphs.size(), 2u);
    ASSERT_EQ(withRun.glyphs.size(), 2u);
    // The advance grows by 10. Adding the spacing both in the shaped text and on the path would
    // give 20.
    EXPECT_NEAR(withRun.glyphs[0].advance - plain.glyphs[0].advance, 10, 1e-6);
    EXPECT_NEAR(withRun.glyphs[1].position.x() - plain.glyphs[1].position.x(), 10, 1e-3);
}

TEST(TextBounds, SlantHeadroomSideReachAndEmptyText) {
    TextLayerFields slanted = text("Hi", 40);
    slanted.slantDeg = 30;
    const auto s = textLayer(slanted, QRectF(0, 0, 200, 100));
    // The shear is the tangent of the slant: tan 30 degrees is about 0.5774.
    EXPECT_NEAR(s->slantShear(), 0.5774, 1e-4);
    EXPECT_NEAR(s->slantOverhang(), 34.64, 0.01);
    // The box starts at x = 0, so the left paint edge moves out by the whole overhang.
    EXPECT_NEAR(s->paintBounds().left(), -34.64, 0.01);

    EXPECT_DOUBLE_EQ(textLayer(text("Hello", 48))->inkHeadroom(), 12) << "no ink data: a quarter of the size";
    // A capital with stacked accents reaches above the usual letters; at size 48 the bound of 19.2
    // is 0.4 of the size, well over the fallback of 12.
    EXPECT_GE(textLayer(text(QStringLiteral("Ếch"), 48, "Poppins"))->inkHeadroom(), 19.2);
    TextLayerFields italic = text("Hello", 48);
    italic.fontStyle = QFont::StyleItalic;
    // Italic glyphs lean past their advance, so without ink data a quarter of the size, 48 / 4 =
    // 12, is kept at the sides.
    EXPECT_DOUBLE_EQ(textLayer(italic)->inkSideReach(), 12);
    const auto empty = textLayer(text("", 30));
    EXPECT_EQ(empty->inkHeadroom(), 0);
    // Empty text still measures one line high, 1.2 x 30 = 36, although it has no ink to reserve
    // room for.
    EXPECT_EQ(empty->measuredBounds().height(), 36);
    EXPECT_EQ(empty->deformationBounds(), empty->bounds());
}

TEST(FittedLines, BlankLinesSpanTheBoxAndOneLetterTakesTheBoxWidth) {
    TextLayerFields fields = text("A\n\nB", 20, "");
    fields.fitLinesToWidth = fields.hasFixedWidth = true;
    const auto layer = textLayer(fields, QRectF(0, 0, 300, 100));
    const auto fit = layer->fit();
    ASSERT_TRUE(fit);
    ASSERT_EQ(fit->layout.lines.size(), 3u);
    // A blank line has no glyphs to scale, so it starts at 0 and takes the full 300.
    EXPECT_EQ(fit->layout.lines[1].origin.x(), 0);
    EXPECT_EQ(fit->layout.lines[1].width, 300);
    const auto run = runAt(fit->runs, 0);
    // Both the run and its size can be absent, and the size is read through on the next line.
    ASSERT_TRUE(run && run->fontSize);
    // The scale may reach 300 / 20 = 15 at most, and 20 x 15 = 300 is the size used.
    EXPECT_DOUBLE_EQ(*run->fontSize, 300) << "the scale stops at box width / largest size";
    EXPECT_TRUE(layer->usesFragmentLayout());
}

TEST(FontGenerationMend, ALayerLaidOutBeforeItsFamilyRegistersIsLaidOutAgain) {
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"));
    // The test needs a real font from the system and is skipped, not failed, on a machine without
    // it.
    if (!file.open(QIODevice::ReadOnly)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const QByteArray bytes = file.readAll();
    const auto layer = textLayer(text(QStringLiteral("Ếch late family"), 48, "Late Family"));
    // This first layout has to happen before the font registers; a layer first laid out afterwards
    // would not show that an old layout is replaced.
    const auto before = layer->layoutBlock();
    EXPECT_DOUBLE_EQ(layer->inkHeadroom(), 12) << "no ink data yet";
    EXPECT_EQ(layer->inkSideReach(), 0);
    // Comparing the pointers shows that repeated calls reuse the stored layout.
    EXPECT_EQ(layer->layoutBlock(), before) << "kept while no font arrives";
    // The file's bytes are registered under the very family name the layer asked for. Nothing is
    // called on the layer itself, so it has to notice the new font on its next use.
    ASSERT_TRUE(registerFontFace(QStringLiteral("Late Family"), bytes));
    EXPECT_NE(layer->layoutBlock(), before);
    // A new block alone could still use the fallback font; a different width shows that the glyphs
    // changed.
    EXPECT_NE(layer->layoutBlock()->width(), before->width()) << "laid out in the family's own face";
    EXPECT_GT(layer->inkSideReach(), 0) << "measured with the family's own ink now";
    EXPECT_GT(layer->measuredBounds().width(), 0);

}

}  // namespace
}  // namespace vd
