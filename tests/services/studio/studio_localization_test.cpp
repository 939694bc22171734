#include "services/studio/studio_localization.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

constexpr const char* kExample =
    R"({"baseLocale":"en","activeLocale":"de","locales":["en","de","fr"],)"
    R"("overrides":{"en":{"t1":{"content":"Hello","runs":[{"s":0,"e":5,"fontWeight":700}],"fontSize":24.0,)"
    R"("fontFamily":"Inter","fontWeight":500,"bounds":[1.0,2.0,300.0,40.0],)"
    R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,10.0,20.0,0.0,1.0],)"
    R"("sourceHash":"s1","appliedHash":"a1","overflow":true}},"de":{"t1":{"content":"Hallo"}}},)"
    R"("meta":{"t2":{"doNotTranslate":true}}})";

TEST(StudioLocalization, ExampleReadsAndWritesBackIdentically) {
    const auto localization = StudioLocalization::fromJson(Json::parse(kExample));
    ASSERT_TRUE(localization.has_value());
    EXPECT_TRUE(localization->isLocalized());
    EXPECT_EQ(localization->toJson().dump(), kExample);
    const LocaleLayerOverride& override = localization->overrides()[0].second[0].second;
    // Storage order is column by column: the translation sits in the fourth column.
    EXPECT_EQ((*override.transform)[3][0], 10.0);
    EXPECT_EQ(override.runs->size(), 1u);
}

TEST(StudioLocalization, InvalidTopLevelReadsAsNone) {
    const char* cases[] = {
        "[]",
        R"({"baseLocale":"en","activeLocale":"de","locales":["en"]})",
        R"({"baseLocale":"en","activeLocale":"en","locales":"en"})",
        R"({"baseLocale":1,"activeLocale":"en","locales":["en"]})",
        R"({"activeLocale":"en","locales":["en"]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(StudioLocalization::fromJson(Json::parse(text)).has_value());
    }
    // A non-text locale is dropped; one locale is not localized.
    const auto single = StudioLocalization::fromJson(Json::parse(R"({"baseLocale":"en","activeLocale":"en",)"
                                                                 R"("locales":[5,"en",null]})"));
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->locales(), std::vector<std::string>{"en"});
    EXPECT_FALSE(single->isLocalized());
}

TEST(StudioLocalization, OverrideMembersReadLeniently) {
    struct Case {
        const char* json;
        std::optional<int> weight;
        bool hasBounds;
    };
    const Case cases[] = {
        {R"({"fontWeight":450})", 400, false},
        {R"({"fontWeight":700.0})", 700, false},
        {R"({"fontWeight":"bold"})", std::nullopt, false},
        {R"({"fontWeight":1000})", 400, false},
        {R"({"bounds":[1,2,3]})", std::nullopt, false},
        {R"({"bounds":[1,2,"3",4]})", std::nullopt, false},
        {R"({"bounds":[1,2,3,4]})", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto override = LocaleLayerOverride::fromJson(Json::parse(c.json));
        ASSERT_TRUE(override.has_value());
        EXPECT_EQ(override->fontWeight, c.weight);
        EXPECT_EQ(override->bounds.has_value(), c.hasBounds);
    }
    EXPECT_FALSE(LocaleLayerOverride::fromJson(Json("x")).has_value());
    EXPECT_FALSE(LocaleLayerOverride::fromJson(Json::parse(R"({"transform":[1,2]})"))->transform.has_value());
    EXPECT_FALSE(LocaleLayerOverride::fromJson(Json::parse(R"({"overflow":"true"})"))->overflow);
    // Runs are cut to the content; without content they have nothing to style.
    const auto cut =
        LocaleLayerOverride::fromJson(Json::parse(R"({"content":"Hi","runs":[{"s":0,"e":9,"underline":true}]})"));
    ASSERT_EQ(cut->runs->size(), 1u);
    EXPECT_EQ((*cut->runs)[0].e, 2);
    EXPECT_TRUE(
        LocaleLayerOverride::fromJson(Json::parse(R"({"runs":[{"s":0,"e":3,"underline":true}]})"))->runs->empty());

    EXPECT_THROW(LocaleLayerOverride::fromJson(Json::parse(R"({"fontSize":"12"})")), std::invalid_argument);
    EXPECT_THROW(LocaleLayerOverride::fromJson(Json::parse(R"({"content":"a","runs":[{"s":0,"e":1,"fontSize":"x"}]})")),
                 std::invalid_argument);
    // Inside a localisation the failure reaches the caller too.
    EXPECT_THROW(StudioLocalization::fromJson(Json::parse(R"({"baseLocale":"en","activeLocale":"en","locales":["en"],)"
                                                          R"("overrides":{"en":{"t":{"fontSize":[]}}}})")),
                 std::invalid_argument);
}

TEST(StudioLocalization, EqualityFollowsTheWrittenForm) {
    const StudioLocalization a("en", "en", {"en", "de"}, {}, {{"t1", LocaleLayerMeta{true}}});
    const StudioLocalization b("en", "en", {"en", "de"}, {{"de", {}}},
                               {{"t1", LocaleLayerMeta{true}}, {"t9", LocaleLayerMeta{false}}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    const StudioLocalization reordered("en", "en", {"de", "en"}, {}, {{"t1", LocaleLayerMeta{true}}});
    EXPECT_NE(a, reordered);
    // A flag that is a text reads as off and is not written back.
    const auto read = StudioLocalization::fromJson(Json::parse(
        R"({"baseLocale":"en","activeLocale":"en","locales":["en"],"meta":{"t1":{"doNotTranslate":"yes"}}})"));
    EXPECT_FALSE(read->toJson().contains("meta"));
}

TEST(StudioLocalization, RemapReplacesLayerIdsEverywhere) {
    const auto localization = StudioLocalization::fromJson(Json::parse(kExample));
    EXPECT_EQ(remapLocalizationIds(*localization, {}), *localization);

    const StudioLocalization moved = remapLocalizationIds(*localization, {{"t1", "n1"}, {"t2", "n2"}});
    const Json json = moved.toJson();
    EXPECT_TRUE(json["overrides"]["en"].contains("n1"));
    EXPECT_TRUE(json["overrides"]["de"].contains("n1"));
    EXPECT_FALSE(json["overrides"]["de"].contains("t1"));
    EXPECT_TRUE(json["meta"].contains("n2"));

    // Two old identifiers mapped to one: the later value at the earlier place.
    LocaleOverrides layers = {{"a", {}}, {"keep", {}}, {"b", {}}};
    layers[0].second.content = "first";
    layers[2].second.content = "second";
    const StudioLocalization two("en", "en", {"en", "de"}, {{"de", layers}});
    const StudioLocalization merged = remapLocalizationIds(two, {{"a", "x"}, {"b", "x"}});
    const LocaleOverrides& out = merged.overrides()[0].second;
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].first, "x");
    EXPECT_EQ(out[0].second.content, "second");
    EXPECT_EQ(out[1].first, "keep");
}

}  // namespace
}  // namespace vd
