// Parameter schemas, generator recipes' JSON and signatures, and the raster sizes they bake at.
#include "layers/generator/generator_recipe.h"
#include "layers/generator/generator_catalog.h"
#include "layers/generator/generator_raster_size.h"
#include "core/json/layer_read_error.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The third entry of a field is its default: 0.5, true and false here. The order of the fields
// matters, because the signature lists them in the order they are declared.
ParamsSchemaPtr noiseSchema() {
    return ParamsSchema::make("noise", {{"amount", ParamFieldKind::doubleField, 0.5},
                                        {"monochrome", ParamFieldKind::boolField, true},
                                        {"gaussian", ParamFieldKind::boolField, false}});
}

class GeneratorRecipeTest : public ::testing::Test {
  protected:
    // The catalog is static state that outlives a single test, so it is emptied before the one
    // pixel generator is registered. Each test then starts with noise as the only registered pixel
    // token, whatever ran before.
    void SetUp() override {
        GeneratorCatalog::clearForTesting();
        GeneratorCatalog::registerPixelGenerator(noiseSchema());
    }
    void TearDown() override { GeneratorCatalog::clearForTesting(); }
};

TEST_F(GeneratorRecipeTest, NoiseAtDefaultsWritesOnlyItsSeedAndSigns) {
    // The seed 7.9 is cut to 7, not rounded to 8. With no parameters given, all of them take the
    // schema's defaults, so the written JSON has no "params" object.
    const GeneratorRecipe recipe =
        GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"noise","seed":7.9})"));
    ASSERT_TRUE(recipe.isSupported());
    EXPECT_EQ(recipe.toJson().dump(), R"({"family":"pixel","token":"noise","seed":7})");
    // Unlike the JSON, the signature spells out the parameters that stand at their defaults.
    EXPECT_EQ(recipe.signature(), "px|noise|amount=0.5|monochrome=true|gaussian=false|seed=7");
    // Three kinds of input meet here. The integer 1 is accepted for a double field and written as
    // 1.0, the text "yes" is no boolean so gaussian falls back to false, and the undeclared
    // "other" is dropped.
    const GeneratorRecipe changed =
        GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"noise","params":{"amount":1,)"
                                              R"("gaussian":"yes","other":3}})"));
    EXPECT_EQ(changed.toJson().dump(), R"({"family":"pixel","token":"noise","params":{"amount":1.0}})");
    EXPECT_FALSE(changed == recipe);
    // A seed of the wrong type fails the whole read, whereas a parameter of the wrong type just
    // falls back to its default.
    EXPECT_THROW(GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"noise","seed":"x"})")),
                 LayerTypeError);
}

TEST_F(GeneratorRecipeTest, UnknownRecipesAreKeptWhole) {
    for (const char* text : {R"({"family":"pixel","token":"plasma","seed":3,"params":{"z":[1,2]}})",
                             R"({"family":"chart","token":"qr"})", R"({"family":"sculpture","token":"x"})",
                             R"({"family":"art","token":"cornerBlob","art":{"size":2}})", R"({"family":"pixel"})"}) {
        // Not being supported is no error: the read succeeds and isSupported() tells the two cases
        // apart. A missing token, as in the last text, is handled the same way.
        const GeneratorRecipe recipe = GeneratorRecipe::fromJson(Json::parse(text));
        EXPECT_FALSE(recipe.isSupported()) << text;
        // The text is parsed and dumped again for the comparison, so number formatting and spacing
        // cannot cause a difference. Even the nested "z" list of the unregistered token has to
        // survive.
        EXPECT_EQ(recipe.toJson().dump(), Json::parse(text).dump());
    }
    // The chart token needs no registration in this fixture. Its kind and data are written even
    // though the input has neither, unlike the noise parameters, which are left out at their
    // defaults.
    const GeneratorRecipe chart = GeneratorRecipe::fromJson(Json::parse(R"({"family":"chart","token":"chart"})"));
    EXPECT_EQ(chart.toJson().dump(), R"({"family":"chart","token":"chart","kind":"bar","data":{}})");
}

TEST_F(GeneratorRecipeTest, CodeRecipesReadTheirSymbolAndStyle) {
    // A code symbol is registered by its default values, not by its schema as a pixel generator
    // is. Those defaults later supply quietZone=4, which the recipe's JSON does not mention.
    GeneratorCatalog::registerCodeSymbol(
        "qr", ParamsSchema::make("qr", {{"data", ParamFieldKind::stringField, "https://example.com"},
                                        {"quietZone", ParamFieldKind::intField, 4}})
                  ->defaults());
    // The colour 4278190080 is 0xFF000000, opaque black, which is the default ink. The colour 0
    // has zero alpha and differs from the default background, so it has to be written back.
    const Json text =
        Json::parse(R"({"family":"code","token":"qr","seed":5,"symbol":{"data":"hi"},)"
                    R"("style":{"bg":{"type":"solid","color":0},"fg":{"type":"solid","color":4278190080},)"
                    R"("followTheme":"yes"}})");
    const GeneratorRecipe recipe = GeneratorRecipe::fromJson(text);
    ASSERT_EQ(recipe.family(), GeneratorFamily::code);
    // No seed, the default ink left out, an unreadable flag read as false.
    EXPECT_EQ(recipe.toJson().dump(),
              R"({"family":"code","token":"qr","symbol":{"data":"hi"},"style":{"bg":{"type":"solid","color":0}}})");
    // All that the JSON leaves out is present here: the quiet zone, the default ink, the absent
    // finder and the flag. The two fills enter as their JSON text.
    EXPECT_EQ(recipe.signature(),
              "code|qr|data=hi|quietZone=4|codeStyle|fg={\"type\":\"solid\",\"color\":4278190080}"
              "|bg={\"type\":\"solid\",\"color\":0}|finder=null|followTheme=false");
    // Only "qr" was registered as a symbol, so another token of the same family stays unsupported.
    EXPECT_FALSE(GeneratorRecipe::fromJson(Json::parse(R"({"family":"code","token":"aztec"})")).isSupported());
}

TEST(ParamsSchema, FieldKindsTakeOnlyTheirJsonTypes) {
    const ParamsSchemaPtr schema =
        ParamsSchema::make("kinds", {{"count", ParamFieldKind::intField, 3},
                                     {"tint", ParamFieldKind::nullableColorField, 0xFF000000u},
                                     {"palette", ParamFieldKind::colorListField, Json::array({1, 2})},
                                     {"mode", ParamFieldKind::enumIndexField, 0, {"soft", "hard"}},
                                     {"shape", ParamFieldKind::enumField, "round", {"round", "square"}}});
    // Each value tries one rule of its kind: 4.9 is cut to 4, null is a real value for a nullable
    // colour, the list loses "x" but keeps 6.5 as 6, and the number 2 is no name for an enum
    // field, so shape keeps "round".
    const ParamValues read =
        schema->fromJson(Json::parse(R"({"count":4.9,"tint":null,"palette":[5,"x",6.5],"mode":"hard","shape":2})"));
    EXPECT_EQ(read.toJson().dump(), R"({"count":4,"tint":null,"palette":[5,6],"mode":"hard"})");
    // An enum index field is stored as a number and written by name: "hard" is index 1 in the
    // signature but "hard" in the JSON.
    EXPECT_EQ(read.signature(), "kinds|count=4|tint=null|palette=5,6|mode=1|shape=round");
    // Index 9 is not replaced by the default 0, so the field counts as changed and is written.
    // Only two names exist, so null is written for it.
    EXPECT_EQ(schema->fromJson(Json::parse(R"({"mode":9})")).toJson().dump(), R"({"mode":null})");
    EXPECT_EQ(schema->fromJson(Json::object()), schema->defaults());
}

TEST(ParamsSchema, ListsLongerThanTheCapAreRefused) {
    const ParamsSchemaPtr schema =
        ParamsSchema::make("mesh", {{"colors", ParamFieldKind::colorListField, Json::array({1, 2})}});
    // The entries run from 0 to 63, a list exactly at the cap, which must still be read whole.
    Json longest = Json::array();
    for (size_t i = 0; i < ParamsSchema::kMaxListEntries; ++i) longest.push_back(i);
    EXPECT_EQ(schema->fromJson(Json{{"colors", longest}}).at(0).size(), ParamsSchema::kMaxListEntries);
    Json over = longest;
    over.push_back(7);
    // A plain try block is used because the message is checked too. FAIL() returns from the test
    // when nothing is thrown.
    try {
        schema->fromJson(Json{{"colors", over}});
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Generator \"mesh\": \"colors\" lists 65 entries, more than the 64 a generator reads");
    }
    // An edit past the cap leaves the value as it was.
    EXPECT_EQ(schema->defaults().with(0, over), schema->defaults());
    // Numbers hold points as pairs: twice as many of them.
    const ParamsSchemaPtr points =
        ParamsSchema::make("mesh", {{"pointsXY", ParamFieldKind::doubleListField, Json::array({0.5, 0.5})}});
    // The cap for numbers is 2 x 64 = 128, enough for 64 points of x and y. One more number, which
    // would be half a point, is refused.
    Json pairs = Json::array();
    for (size_t i = 0; i < ParamsSchema::kMaxNumberEntries; ++i) pairs.push_back(0.5);
    EXPECT_EQ(points->fromJson(Json{{"pointsXY", pairs}}).at(0).size(), 2 * ParamsSchema::kMaxListEntries);
    pairs.push_back(0.5);
    EXPECT_THROW(points->fromJson(Json{{"pointsXY", pairs}}), std::invalid_argument);
    // Texts the same.
    const ParamsSchemaPtr code = ParamsSchema::make("qr", {{"data", ParamFieldKind::stringField, "x"}});
    // The cap counts bytes, and 'q' takes one byte in UTF-8, so the count given here is also the
    // length in bytes.
    const std::string longestText(ParamsSchema::kMaxTextBytes, 'q');
    EXPECT_EQ(code->fromJson(Json{{"data", longestText}}).at(0), longestText);
    EXPECT_THROW(code->fromJson(Json{{"data", longestText + "q"}}), std::invalid_argument);
    EXPECT_EQ(code->defaults().with(0, longestText + "q"), code->defaults());
}

TEST(GeneratorRasterSize, WorkedSizes) {
    EXPECT_EQ(generatorRasterSize(QRectF(0, 0, 300, 200)), (RasterSize{300, 200}));
    // The longer side is brought down to 4096, a factor of 0.512, and the shorter follows: 2000 x
    // 0.512 = 1024.
    EXPECT_EQ(generatorRasterSize(QRectF(0, 0, 8000, 2000)), (RasterSize{4096, 1024}));
    // One empty side makes the whole raster 1 x 1; the other side's 20 is not kept.
    EXPECT_EQ(generatorRasterSize(QRectF(0, 0, 0, 20)), (RasterSize{1, 1}));
    // Charts bake at twice their bounds.
    EXPECT_EQ(chartRasterSize(QRectF(0, 0, 300, 200)), (RasterSize{600, 400}));
    // A code bakes at three times its bounds here: 300 x 3 = 900.
    EXPECT_EQ(codeRasterSize(QRectF(0, 0, 300, 300), 33, false, CodeSpanAxis::square), (RasterSize{900, 900}));
    // Three times 1000 would be 3000, so the size stops at 1536.
    EXPECT_EQ(codeRasterSize(QRectF(0, 0, 1000, 1000), 33, false, CodeSpanAxis::square), (RasterSize{1536, 1536}));
    // The 1536 limit holds back only the enlargement: bounds that are already larger keep their
    // own 2000.
    EXPECT_EQ(codeRasterSize(QRectF(0, 0, 2000, 2000), 33, false, CodeSpanAxis::square), (RasterSize{2000, 2000}));
    // Both sides grow by the same factor of three, so the shape is kept: 400 x 3 = 1200 and 120 x
    // 3 = 360.
    EXPECT_EQ(codeRasterSize(QRectF(0, 0, 400, 120), 115, false, CodeSpanAxis::horizontal), (RasterSize{1200, 360}));
}

}  // namespace
}  // namespace vd
