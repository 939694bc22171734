// Chart data and style reading, the number scale, value texts, the frame and the inks.
#include "engine/generators/chart/chart_data.h"
#include "engine/generators/chart/chart_format.h"
#include "engine/generators/chart/chart_layout.h"
#include "engine/generators/chart/chart_style_spec.h"
#include "engine/generators/chart/chart_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QProcess>

#include <cfloat>
#include <cmath>

namespace vd {
namespace {

// Checks the parts of a chart that are settled before any drawing. JSON is read into chart data
// and a style, both of which clamp or drop what they can't use, and the later tests feed such
// styles and plain numbers to the scale, the value texts, the frame layout, the inks and the text
// measure. Expected values are mostly worked out by hand; the ink rule is also compared with a
// second implementation run in python3, which has to be on the path. No test depends on another.
TEST(ChartData, ReadingFitsEverySeriesToTheLabels) {
    // Values are cut to the number of labels. There are no labels here, so both values go, while
    // the series stays and takes a name from its position.
    const ChartData unnamed = ChartData::fromJson(Json::parse(R"({"series":[{"values":[1,2]}]})"));
    EXPECT_EQ(unnamed.series().at(0).name, "Series 1");
    EXPECT_TRUE(unnamed.series().at(0).values.empty());
    EXPECT_TRUE(unnamed.isEmpty());

    // The bare 7 is no series and is dropped, so at(0) is the object after it. The text "x"
    // becomes a missing value that keeps its slot, and the 4 goes because there are three labels.
    // A max of 0 isn't used: the effective one comes out as 100.
    const ChartData mixed =
        ChartData::fromJson(Json::parse(R"({"labels":["a",null,3],"series":[7,{"values":[1,"x",3,4]}],"max":0})"));
    EXPECT_EQ(mixed.labels(), (std::vector<std::string>{"a", "", "3"}));
    EXPECT_EQ(mixed.series().at(0).values, (std::vector<std::optional<double>>{1.0, std::nullopt, 3.0}));
    EXPECT_EQ(mixed.effectiveMax(), 100);
    EXPECT_EQ(mixed.firstValue(), 1.0);

    // Infinity and NaN count as missing, which leaves no value at all, and an infinite max is
    // dropped too.
    const ChartData nonFinite = ChartData::fit({"a", "b"}, {{"s", {INFINITY, NAN}}}, INFINITY);
    EXPECT_TRUE(nonFinite.isEmpty());
    EXPECT_FALSE(nonFinite.max());

    // Sixty labels are cut to 50 and ten series to 8. The series' single value is padded with
    // missing ones to the new label count, not to the old.
    std::vector<std::string> labels(60, "l");
    std::vector<ChartSeries> series(10, ChartSeries{"s", {1.0}});
    const ChartData big = ChartData::fit(labels, series);
    EXPECT_EQ(big.labels().size(), 50u);
    EXPECT_EQ(big.series().size(), 8u);
    EXPECT_EQ(big.series().back().values.size(), 50u);
}

TEST(ChartStyleSpec, ReadsWithClampsAndWritesOnlyWhatDiffers) {
    // Out-of-range numbers go to the nearest limit: -400 becomes -180 and isn't wrapped round to
    // -40. A glyph count of 2.5 rounds to 3, the prefix keeps eight characters, and a wrong type
    // or unknown name gives the default. Unreadable palette entries are skipped one by one, so the
    // solid colour stays.
    const ChartStyleSpec s = ChartStyleSpec::fromJson(Json::parse(
        R"({"cornerRadius":3,"glyphCount":2.5,"decimals":7,"startAngle":-400,"valuePrefix":"0123456789",
            "fontFamily":5,"legend":"sideways","palette":[{"type":"solid","color":4278190335},"bad",{"type":"nope"}]})"));
    EXPECT_EQ(s.cornerRadius, 1);
    EXPECT_EQ(s.glyphCount, 3);
    EXPECT_EQ(s.decimals, 4);
    EXPECT_EQ(s.startAngle, -180);
    EXPECT_EQ(s.valuePrefix, "01234567");
    EXPECT_EQ(s.fontFamily, "");
    EXPECT_EQ(s.legend, ChartLegend::bottom);
    EXPECT_EQ(s.palette.size(), 1u);
    EXPECT_EQ(ChartStyleSpec::fromJson(Json::parse(R"({"glyphCount":0})")).glyphCount, 1);
    // An empty palette is replaced by the eight default colours, so there is a colour to pick
    // from.
    EXPECT_EQ(ChartStyleSpec::fromJson(Json::parse(R"({"palette":[]})")).palette.size(), 8u);

    const ChartStyleSpec defaults;
    EXPECT_EQ(defaults.toJson(), Json::object());
    // The full form writes the defaults too, so this count changes with each key added to or
    // removed from it.
    EXPECT_EQ(defaults.toFullJson().size(), 25u);
    ChartStyleSpec right;
    right.legend = ChartLegend::right;
    EXPECT_EQ(right.toJson(), (Json{{"legend", "right"}}));
    EXPECT_EQ(ChartStyleSpec::fromJson(right.toJson()), right);
    // An index outside the eight colours still gives one, whether past the end or below zero.
    EXPECT_EQ(*defaults.paletteAt(9).solid(), SolidFill{0xFF2EB5A6u});
    EXPECT_EQ(*defaults.paletteAt(-1).solid(), SolidFill{0xFFB0B7C3u});
}

TEST(NiceScale, RoundsOutToAStepThatHoldsZero) {
    // Zero is taken into the range before rounding: 3 to 17 starts at 0, and -8 to -2 ends at 0.
    // With step 20, -12 to 30 widens to -20 to 40. An empty range at 0 becomes 0 to 1, so the step
    // is never zero.
    const struct {
        double min, max, lo, hi, step;
    } cases[] = {{3, 17, 0, 20, 5}, {-12, 30, -20, 40, 20}, {0, 0, 0, 1, 0.25}, {-8, -2, -8, 0, 2}};
    for (const auto& c : cases) {
        const NiceScale s = niceScale(c.min, c.max);
        EXPECT_DOUBLE_EQ(s.min, c.lo) << c.min << " " << c.max;
        EXPECT_DOUBLE_EQ(s.max, c.hi);
        EXPECT_DOUBLE_EQ(s.step, c.step);
    }
}

TEST(NiceScale, StaysFiniteAndEndsItsTicksNearTheLargestDoubles) {
    // From -DBL_MAX to DBL_MAX the plain difference overflows to infinity, so a step can't simply
    // be derived from max minus min.
    for (const auto& [lo, hi] : {std::pair{0.0, DBL_MAX}, std::pair{-DBL_MAX, DBL_MAX}, std::pair{-DBL_MAX, 0.0},
                                 std::pair{DBL_MAX / 3, DBL_MAX}}) {
        const NiceScale s = niceScale(lo, hi);
        EXPECT_TRUE(std::isfinite(s.min) && std::isfinite(s.max) && std::isfinite(s.step) && s.step > 0);
        EXPECT_LE(s.min, lo);
        EXPECT_GE(s.max, hi);
        // Near the largest doubles, adding a small step may leave a value unchanged, so the tick
        // count is held to a limit as well as a minimum.
        const std::vector<double> ticks = niceTicks(s);
        EXPECT_GE(ticks.size(), 2u);
        EXPECT_LE(ticks.size(), size_t(kMaxTicks));
    }
}

TEST(FormatChartValue, GroupsRoundsAndSigns) {
    ChartStyleSpec two;
    two.decimals = 2;
    EXPECT_EQ(formatChartValue(two, 1234567.891), "1,234,567.89");
    // A value that rounds to zero loses its minus sign.
    EXPECT_EQ(formatChartValue(two, -0.004), "0.00");
    ChartStyleSpec money;
    money.valuePrefix = "$";
    money.valueSuffix = "k";
    // The sign stands before the prefix, and the suffix is only text: the value isn't divided by a
    // thousand.
    EXPECT_EQ(formatChartValue(money, -1500), "-$1,500k");
    EXPECT_EQ(formatChartValue(ChartStyleSpec(), 2.5), "3");
    EXPECT_EQ(formatChartValue(ChartStyleSpec(), 999), "999");
}

// Each value's exact binary expansion decides: 2.675 is stored as 2.67499999..., 0.125 exactly,
// so only true halves go away from zero, and a carry runs through every nine.
TEST(FormatChartValue, RoundsTheExactDoubleWithHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // -0.005 is stored slightly beyond the half, so it rounds away from zero, while 9.995 is
    // stored below it and stays 9.99. The carry in 999.9996 adds a digit and with it a comma. 1e21
    // doesn't fit a 64-bit integer, so the digits can't come from such a cast.
    const Case cases[] = {
        {2.675, 2, "2.67"},
        {-999999.995, 2, "-999,999.99"},
        {1.005, 2, "1.00"},
        {9.995, 2, "9.99"},
        {1.45, 1, "1.4"},
        {0.125, 2, "0.13"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {-0.005, 2, "-0.01"},
        {999.9996, 3, "1,000.000"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        ChartStyleSpec style;
        style.decimals = c.decimals;
        EXPECT_EQ(formatChartValue(style, c.value).toStdString(), c.text) << c.value << " to " << c.decimals;
    }
}

TEST(ChartFrame, FontAndMarginFollowTheShorterSide) {
    ChartStyleSpec off;
    off.legend = ChartLegend::off;
    // The margin is 4 percent of the shorter side: 2 of 50 here, 24 of 600 below. The font would
    // be about 2 at this size, so its lower limit of 8 holds.
    const ChartFrame small = layoutChartFrame({}, QSizeF(100, 50), off);
    EXPECT_EQ(small.fontSize, 8);
    EXPECT_EQ(small.plot, QRectF(2, 2, 96, 46));
    ChartStyleSpec large;
    large.textScale = 1.5;
    const ChartFrame big = layoutChartFrame({}, QSizeF(1000, 600), large);
    // 600 * 0.042 * 1.5 = 37.8; the text scale enlarges the font but not the margin.
    EXPECT_NEAR(big.fontSize, 37.8, 1e-9);
    EXPECT_EQ(big.plot, QRectF(24, 24, 952, 552));
    // With no room left the plot is an empty rectangle, not one of negative size.
    EXPECT_EQ(layoutChartFrame({"a"}, QSizeF(4, 4), large).plot, QRectF());
}

TEST(ChartFrame, ALegendKeepsToThreeRowsAndCentresARightColumn) {
    std::vector<QString> entries(10, QStringLiteral("A rather long slice name"));
    const ChartFrame rows = layoutChartFrame(entries, QSizeF(400, 400), ChartStyleSpec());
    EXPECT_EQ(rows.legendShapes.size(), 2u * 3u);  // one entry per row fits, three rows at most
    ChartStyleSpec right;
    right.legend = ChartLegend::right;
    const ChartFrame column = layoutChartFrame({"a", "b", "c"}, QSizeF(400, 300), right);
    // Shapes come in pairs of swatch and text, so index 3 is the text of the second of three
    // entries, which sits at half the height of 300.
    const auto& middle = std::get<ChartTextShape>(column.legendShapes[3].kind);
    EXPECT_NEAR(middle.at.y(), 150, 1e-9);
}

// Works out the ink apart from the C++ code: white if its contrast with the fill is at least that
// of the dark ink, by relative luminance. Alpha is ignored. The colour goes in and comes out as a
// decimal number, which is what toUInt reads; if python3 can't run, the output is empty and the
// result 0, so the comparison fails instead of being skipped.
uint32_t pythonInkOn(uint32_t argb) {
    const QString script = QStringLiteral(R"(
def lum(c):
    def ch(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    return 0.2126 * ch((c >> 16) & 255) + 0.7152 * ch((c >> 8) & 255) + 0.0722 * ch(c & 255)
c = %1
l, d = lum(c), lum(0xFF1D1F24)
print(0xFFFFFFFF if (l + 0.05) / (d + 0.05) <= 1.05 / (l + 0.05) else 0xFF1D1F24)
)")
                               .arg(argb);
    QProcess python;
    python.start("python3", {"-c", script});
    python.waitForFinished(60000);
    return python.readAllStandardOutput().trimmed().toUInt();
}

TEST(ChartInkOn, MatchesTheWcagContrastRule) {
    // These two answers are fixed numbers, one for each ink, and hold without python3.
    EXPECT_EQ(chartInkOn(0xFFF2A541u), 0xFF1D1F24u);
    EXPECT_EQ(chartInkOn(0xFF5B5BD6u), 0xFFFFFFFFu);
    for (uint32_t c : {0xFFF2A541u, 0xFF5B5BD6u, 0xFF2EB5A6u, 0xFF808080u, 0xFF000000u, 0xFFFFFFFFu})
        EXPECT_EQ(chartInkOn(c), pythonInkOn(c)) << std::hex << c;
}

TEST(ChartText, ClampingMovesOnlyTextAnchors) {
    // Each axis is clamped by itself: in a 50 by 100 area, x goes from -20 to 0 and y from 105 to
    // 100. Only the anchor is held inside; the glyphs drawn from it may still reach out.
    std::vector<ChartShape> shapes = {{ChartTextShape{"t", QPointF(-20, 105)}, ChartInk::label, 0, 1},
                                      {ChartRRectShape{}, ChartInk::series, 0, 1}};
    const std::vector<ChartShape> clamped = clampChartText(shapes, QSizeF(50, 100));
    EXPECT_EQ(std::get<ChartTextShape>(clamped[0].kind).at, QPointF(0, 100));
}

// A text whose one line holds it all is measured from that line instead of being laid out again:
// the width must be the full measure's, with spaces at either end, other scripts, a hard break
// and a cut text.
TEST(ChartText, TheNaturalWidthIsTheFullMeasureWithoutASecondLayout) {
    const QString texts[] = {QStringLiteral("94"), QStringLiteral(" C12  "), QStringLiteral("ffi AVATAR $1,234.5"),
                             QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u4E2D\u6587 mixed"),
                             QStringLiteral("two\nlines")};
    for (const QString& text : texts)
        for (const std::string family : {"", "DejaVu Serif"})
            for (const double maxWidth : {1e6, 40.0}) {
                // A width of 1e6 leaves wrapping to the hard break alone, while 40 is narrow
                // enough to make long texts wrap or be cut. The natural width must not depend on
                // which happened, and the comparison is exact.
                const Paragraph laid = buildChartParagraph(text, family, 0xFF000000u, 500, 23.5, maxWidth);
                const Paragraph measured = buildChartParagraph(text, family, 0xFF000000u, 500, 23.5, maxWidth);
                EXPECT_EQ(chartTextNaturalWidth(laid), measured.maxIntrinsicWidth())
                    << text.toStdString() << " " << family << " " << maxWidth;
            }
}

}  // namespace
}  // namespace vd
