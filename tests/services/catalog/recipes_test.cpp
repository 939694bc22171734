#include "services/catalog/catalog_font_role.h"
#include "services/catalog/font_set_recipe.h"
#include "services/catalog/palette_recipe.h"
#include "services/catalog/style_combo_recipe.h"
#include "services/catalog/typography_recipe.h"

#include "framework/logging/log_capture.h"
#include "services/catalog/catalog_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

Json parsed(const std::string& text) {
    return Json::parse(text);
}

TEST(PaletteRecipeRead, RolesAndSwatches) {
    EXPECT_FALSE(
        PaletteRecipe::fromJson(parsed(R"({"id":"p","name":"P","roles":{"background":"#000000","ink":"#ffffff"}})")));
    const auto palette = PaletteRecipe::fromJson(
        parsed(R"({"id":"p","name":"P","roles":{"background":"#000000","primary":"80ff0000","Primary":"#00ff00"},)"
               R"("swatches":["#112233","#445566","red"],"extras":["#10ffffff",3]})"));
    ASSERT_TRUE(palette);
    EXPECT_TRUE(palette->swatches.empty());
    EXPECT_EQ(palette->roles.at(PaletteRole::primary), 0x80FF0000u);
    EXPECT_EQ(palette->extras, std::vector<uint32_t>{0x10FFFFFFu});
    const Json written = palette->toJson();
    EXPECT_EQ(written["roles"].dump(), R"({"background":"#000000","primary":"#80ff0000"})");
    EXPECT_EQ(PaletteRecipe::fromJson(written), palette);
    const auto opaque =
        PaletteRecipe::fromJson(parsed(R"({"id":"p","name":"P","roles":{"background":"#000","primary":"#000000"}})"));
    EXPECT_FALSE(opaque) << "a three-digit colour is no colour";
    const auto eight =
        PaletteRecipe::fromJson(parsed(R"({"id":"p","name":"P","roles":{"background":"#000000","primary":"#000000"},)"
                                       R"("swatches":["00112233","80445566","ff778899"]})"));
    EXPECT_EQ(eight->swatches, (std::vector<uint32_t>{0xFF112233u, 0xFF445566u, 0xFF778899u}));
}

constexpr const char* kLine = R"({"role":"heading","fontFamily":"Inter","sizeRatio":1,"sampleText":"Hi")";

std::optional<TypographyLine> readLine(const std::string& extra) {
    return TypographyLine::fromJson(parsed(std::string(kLine) + extra + "}"));
}

TEST(TypographyRecipeRead, LinesFoldRotationAndKeepPlatesOnlyOnFlatFilledOneLiners) {
    const struct {
        double given;
        double stored;
    } rotations[] = {{270, -90}, {540, 180}, {190, -170}, {-190, 170}, {-180, 180}, {180, 180}, {0, 0}};
    for (const auto& r : rotations) {
        SCOPED_TRACE(r.given);
        const auto line = readLine(R"(,"rotation":)" + std::to_string(r.given));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->rotation, r.stored);
        if (r.stored != 0) {
            EXPECT_EQ(line->toJson()["rotation"].get<double>(), r.stored);
        }
    }
    EXPECT_TRUE(readLine(R"(,"fill":{"color":"#fff"},"plate":{"r":4})")->plate);
    EXPECT_FALSE(readLine(R"(,"plate":{"r":4})")->plate);
    EXPECT_FALSE(readLine(R"(,"fill":{},"plate":{},"arc":20)")->plate);
    EXPECT_FALSE(
        TypographyLine::fromJson(
            parsed(R"({"role":"heading","fontFamily":"Inter","sizeRatio":1,"sampleText":"a\nb","fill":{},"plate":{}})"))
            ->plate);
    EXPECT_FALSE(readLine(R"(,"sizeRatio":0)"));
    EXPECT_FALSE(
        TypographyLine::fromJson(parsed(R"({"role":"Heading","fontFamily":"Inter","sizeRatio":1,"sampleText":"x"})")));
    const auto styled = readLine(R"(,"weight":700.9,"case":"upper","textAlign":"center","fillOpacity":3,"italic":1)");
    EXPECT_EQ(styled->weight, 701);
    EXPECT_EQ(styled->textCase, TextCase::upper);
    EXPECT_EQ(styled->textAlign, RecipeTextAlign::center);
    EXPECT_EQ(styled->fillOpacity, 1.0);
    EXPECT_FALSE(styled->italic);
    EXPECT_EQ(TypographyLine::fromJson(styled->toJson()), styled);
}

std::string recipeWith(const std::string& lines, const std::string& extra) {
    return R"({"id":"t","name":"T","lines":[)" + lines + "]" + extra + "}";
}

TEST(TypographyRecipeRead, PaintOrderAndPositionsMustMatchTheKeptLines) {
    const std::string three = std::string(kLine) + "}," + kLine + "}," + kLine + "}";
    const struct {
        std::string extra;
        std::vector<int> order;
        size_t positions;
    } cases[] = {
        {R"(,"paintOrder":[1,0,2])", {1, 0, 2}, 0},
        {R"(,"paintOrder":[1.0,0,2])", {1, 0, 2}, 0},
        {R"(,"paintOrder":[0,0,2])", {}, 0},
        {R"(,"paintOrder":[0,1,3])", {}, 0},
        {R"(,"paintOrder":[0,1.5,2])", {}, 0},
        {R"(,"paintOrder":[0,1])", {}, 0},
        {R"(,"linePositions":[[0,0],[0.5,1],[1,1]])", {}, 3},
        {R"(,"linePositions":[[0.5],[0.5,1],[1,1]])", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const auto recipe = TypographyRecipe::fromJson(parsed(recipeWith(three, c.extra)));
        ASSERT_TRUE(recipe);
        EXPECT_EQ(recipe->paintOrder, c.order);
        EXPECT_EQ(recipe->linePositions.size(), c.positions);
        EXPECT_EQ(TypographyRecipe::fromJson(recipe->toJson()), recipe);
    }
    // One unusable line leaves two, so three paint indexes no longer fit.
    const auto two = TypographyRecipe::fromJson(
        parsed(recipeWith(std::string(kLine) + "}," + kLine + R"(},{"role":"body"})", R"(,"paintOrder":[0,1,2])")));
    EXPECT_EQ(two->lines.size(), 2u);
    EXPECT_TRUE(two->paintOrder.empty());
}

TEST(TypographyRecipeRead, BaseSizeGapFactorAndQuad) {
    const std::string one = std::string(kLine) + "}";
    EXPECT_FALSE(TypographyRecipe::fromJson(parsed(recipeWith(one, R"(,"baseSize":0)"))));
    EXPECT_EQ(TypographyRecipe::fromJson(parsed(recipeWith(one, "")))->baseSize, 72.0);
    EXPECT_FALSE(TypographyRecipe::fromJson(parsed(recipeWith("", ""))));
    EXPECT_FALSE(TypographyRecipe::fromJson(parsed(recipeWith(one, ""))).value().toJson().contains("gapFactor"));
    EXPECT_EQ(TypographyRecipe::fromJson(parsed(recipeWith(one, R"(,"gapFactor":0.4)")))->toJson()["gapFactor"], 0.4);
    // A quad that is no object drops the whole recipe through the section's row-threw line.
    LogCapture log;
    const CatalogFile<TypographyRecipe> file =
        decodeCatalogMap<TypographyRecipe>(parsed(R"({"kind":"typographyRecipes","items":[)" +
                                                  recipeWith(std::string(kLine) + R"(,"quad":[1,2]})", "") + "]}"),
                                           "typographyRecipes", TypographyRecipe::fromJson);
    EXPECT_TRUE(file.items.empty());
    EXPECT_EQ(file.dropped, 1);
    EXPECT_TRUE(log.contains("Design catalog: typographyRecipes row threw while decoding: quad is a array"));
}

TEST(StyleFontRoleRead, WeightsMustBeStandard) {
    const struct {
        const char* json;
        std::optional<int> weight;
    } cases[] = {{"700.9", 700}, {"450", std::nullopt},   {"1000", std::nullopt}, {"\"700\"", std::nullopt},
                 {"100", 100},   {"1e300", std::nullopt}, {"-100", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto role = readCatalogFontRole(parsed(std::string(R"({"family":" Inter ","weight":)") + c.json + "}"));
        ASSERT_TRUE(role);
        EXPECT_EQ(role->family, "Inter");
        EXPECT_EQ(role->weight, c.weight);
    }
    EXPECT_FALSE(readCatalogFontRole(parsed(R"({"family":"  "})")));
    EXPECT_FALSE(readCatalogFontRole(parsed(R"("Inter")")));
    const auto full = readCatalogFontRole(parsed(R"({"family":"A","uppercase":true,"letterSpacing":2,"weight":400})"));
    EXPECT_EQ(readCatalogFontRole(full->toJson()), full);
}

TEST(FontSetAndComboRead, RequiredRolesAndSwatchCounts) {
    const auto set = FontSetRecipe::fromJson(parsed(
        R"({"id":"s","name":"S","heading":{"family":"A"},"body":{"family":"B","weight":400},"regions":["VN"]})"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->regions, std::vector<std::string>{"vn"});
    EXPECT_EQ(FontSetRecipe::fromJson(set->toJson()), set);
    EXPECT_FALSE(FontSetRecipe::fromJson(parsed(R"({"id":"s","name":"S","heading":{"family":"A"}})")));

    const std::string fonts = R"(,"fonts":{"heading":{"family":"A"},"body":{"family":"B"}})";
    const struct {
        const char* swatches;
        std::optional<size_t> kept;
    } cases[] = {
        {R"(["#111111","#222222","#333333","#444444","#555555","x","#zz0000"])", 5},
        {R"(["#111111","#222222","#333333","#444444","#555555","#666666","#777777","#888888"])", 6},
        {R"(["#111111","#222222","#333333"])", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swatches);
        const auto combo = StyleComboRecipe::fromJson(
            parsed(std::string(R"({"id":"c","name":"C","swatches":)") + c.swatches + fonts + "}"));
        ASSERT_EQ(combo.has_value(), c.kept.has_value());
        if (!combo) continue;
        EXPECT_EQ(combo->swatches.size(), *c.kept);
        EXPECT_EQ(StyleComboRecipe::fromJson(combo->toJson()), combo);
    }
    const auto sampled = StyleComboRecipe::fromJson(parsed(
        R"({"id":"c","name":"C","swatches":["80111111","#222222","#333333","#444444"],"fonts":{"heading":{"family":"A"},)"
        R"("body":{"family":"B"}},"sampleText":{"heading":" Hi "},"roles":{"ink":"#10203040"}})"));
    EXPECT_EQ(sampled->swatches.front(), 0xFF111111u);
    EXPECT_EQ(sampled->sampleHeading, "Hi");
    EXPECT_EQ(sampled->toJson()["sampleText"].dump(), R"({"heading":"Hi"})");
    EXPECT_EQ(sampled->toJson()["roles"].dump(), R"({"ink":"#10203040"})");
    EXPECT_FALSE(StyleComboRecipe::fromJson(
        parsed(R"({"id":"c","name":"C","swatches":["#111111","#222222","#333333","#444444"],"heading":{"family":"A"},)"
               R"("body":{"family":"B"}})")));
}

}  // namespace
}  // namespace vd
