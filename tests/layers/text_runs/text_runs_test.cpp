#include "layers/text_runs/text_runs.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

TextStyleRun bold(qsizetype s, qsizetype e) {
    return TextStyleRun{.s = s, .e = e, .fontWeight = QFont::Bold};
}
TextStyleRun italic(qsizetype s, qsizetype e) {
    return TextStyleRun{.s = s, .e = e, .fontStyle = QFont::StyleItalic};
}

std::vector<std::string> texts(const TextStyleRuns& runs) {
    std::vector<std::string> out;
    for (const TextStyleRun& run : runs) out.push_back(run.toString());
    return out;
}

TEST(TextRuns, NormaliseClampsDropsAndMerges) {
    EXPECT_TRUE(normalizeRuns({bold(12, 20), TextStyleRun{.s = 0, .e = 4}}, 10).empty());
    EXPECT_EQ(texts(normalizeRuns({bold(-5, 3)}, 10)), (std::vector<std::string>{"TextStyleRun(0..3, weight: 700)"}));
    EXPECT_EQ(texts(normalizeRuns({bold(8, 20)}, 10)), (std::vector<std::string>{"TextStyleRun(8..10, weight: 700)"}));
    EXPECT_EQ(normalizeRuns({bold(0, 5), bold(5, 9)}, 20), (TextStyleRuns{bold(0, 9)}));
    EXPECT_EQ(normalizeRuns({bold(0, 5), bold(6, 9)}, 20), (TextStyleRuns{bold(0, 5), bold(6, 9)}));
}

TEST(TextRuns, LaterInputWinsWhereRunsOverlap) {
    EXPECT_EQ(normalizeRuns({italic(5, 9), bold(0, 6)}, 20), (TextStyleRuns{bold(0, 6), italic(6, 9)}));
    EXPECT_EQ(normalizeRuns({bold(0, 10), italic(5, 8)}, 20), (TextStyleRuns{bold(0, 5), italic(5, 8), bold(8, 10)}));
}

TEST(TextRuns, ManyOverlappingRunsFromAFileNormalise) {
    // Run i covers [i, i + 2) and cuts the second half of the run before it; a file can hold
    // tens of thousands of these, and reading them must not take quadratic time.
    TextStyleRuns runs;
    const qsizetype length = 60000;
    for (qsizetype i = 0; i + 1 < length; ++i) runs.push_back(i % 2 ? bold(i, i + 2) : italic(i, i + 2));
    const TextStyleRuns normal = normalizeRuns(runs, length);
    ASSERT_EQ(normal.size(), size_t(length - 1));
    EXPECT_EQ(normal.front(), italic(0, 1));
    EXPECT_EQ(normal[1], bold(1, 2));
    EXPECT_EQ(normal.back(), italic(length - 2, length));
}

TEST(TextRuns, RangesLookupAndClearing) {
    EXPECT_EQ(runsInRange({bold(2, 6), bold(8, 12)}, 4, 8), (TextStyleRuns{bold(0, 2)}));
    const TextStyleRuns runs{bold(2, 4), italic(6, 8)};
    EXPECT_FALSE(runAt(runs, 5));
    EXPECT_FALSE(runAt(runs, 8));
    EXPECT_FALSE(runAt(runs, 4));
    EXPECT_EQ(runAt(runs, 6), italic(6, 8));

    TextStyleRun redBold = bold(0, 3);
    redBold.fill.emplace(SolidFill{0xFFFF0000u});
    TextStyleRun blueBold = bold(3, 6);
    blueBold.fill.emplace(SolidFill{0xFF0000FFu});
    TextStyleRun onlyFill{.s = 8, .e = 9};
    onlyFill.fill.emplace(SolidFill{0xFF00FF00u});
    EXPECT_EQ(clearRunProperties({redBold, blueBold, onlyFill}, {TextRunProperty::fill}), (TextStyleRuns{bold(0, 6)}));
    EXPECT_EQ(clearRunProperties(runs, {}), runs);
}

TEST(TextRuns, TextForm) {
    EXPECT_EQ((TextStyleRun{.s = 3, .e = 7}.toString()), "TextStyleRun(3..7)");
    const TextStyleRun run{.s = 0, .e = 4, .fontWeight = QFont::Bold, .underline = true};
    EXPECT_EQ(run.toString(), "TextStyleRun(0..4, weight: 700, underline)");
    const TextStyleRun other{.s = 1, .e = 2, .fontFamily = "Inter", .fontSize = 12, .letterSpacing = 0.5};
    EXPECT_EQ(other.toString(), "TextStyleRun(1..2, family: Inter, size: 12.0, tracking: 0.5)");
}

TEST(TextRuns, JsonReadsLikeTheLayerCodec) {
    const Json json = Json::parse(R"([
        {"s":3,"e":3,"underline":true},
        {"s":0,"e":4},
        {"s":0.9,"e":20.7,"fontWeight":450,"fontStyle":2},
        {"e":2,"underline":true},
        "not a run",
        {"s":1,"e":2,"fill":{"type":"gradient","gradientType":"nope"},"color":4294901760}
    ])");
    const TextStyleRuns runs = textRunsFromJson(json, 10);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].s, 0);
    EXPECT_EQ(runs[0].fontWeight, QFont::Normal);
    EXPECT_EQ(runs[0].fontStyle, QFont::StyleItalic);
    EXPECT_EQ(runs[1].fill, FillStyle(SolidFill{0xFFFF0000u}));
    EXPECT_EQ(runs[2].e, 10);
    EXPECT_TRUE(textRunsFromJson(Json::object(), 10).empty());
    EXPECT_THROW(textRunsFromJson(Json::parse(R"([{"s":0,"e":1,"underline":1}])"), 10), std::invalid_argument);
    EXPECT_EQ(textRunsFromJson(textRunsToJson(runs), 10), runs);
}

TEST(TextRuns, OffsetsAreUtf16CodeUnits) {
    // One emoji outside the basic plane takes two code units.
    const QString text = QString::fromUtf8(
        "a\xF0\x9F\x98\x80"
        "b");
    ASSERT_EQ(text.size(), 4);
    const TextStyleRuns runs = normalizeRuns({bold(1, 3), italic(3, 99)}, text.size());
    EXPECT_EQ(runs, (TextStyleRuns{bold(1, 3), italic(3, 4)}));
    EXPECT_EQ(text.mid(runs[0].s, runs[0].e - runs[0].s), QString::fromUtf8("\xF0\x9F\x98\x80"));
}

TEST(TextRuns, GradientRunWritesItsFirstStopAsColour) {
    const Json fill =
        Json::parse(R"({"type":"gradient","gradientType":"linear","stops":[{"color":4278255360,"position":0.0},)"
                    R"({"color":4278190335,"position":1.0}]})");
    TextStyleRun run{.s = 0, .e = 2};
    run.fill.emplace(FillStyle::fromJson(fill));
    EXPECT_EQ(run.toJson()["color"], 4278255360u);
    EXPECT_EQ(run.toString(), "TextStyleRun(0..2, fill: gradient)");
}

}  // namespace
}  // namespace vd
