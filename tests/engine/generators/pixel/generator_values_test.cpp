// Parameter values of the pixel generators as recipes read, write and sign them.
#include "engine/generators/registry/generator_installs.h"
#include "engine/generators/registry/generator_registry.h"
#include "layers/generator/generator_catalog.h"
#include "layers/generator/generator_recipe.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Pins how parameter values pass from recipe JSON into typed values, back into JSON and into
// signatures. The schema supplies field order, kinds and defaults; fromJson fills a ParamValues by
// it, toJson leaves out what equals the default, and signature spells out the defaults as well.
// Exact strings are compared, so a change to a default, a field's place or the way a number is
// written shows up here.
class GeneratorValues : public ::testing::Test {
  protected:
    void SetUp() override { installGenerators(); }
};

const ParamsSchemaPtr& schemaOf(GeneratorKind kind) {
    return GeneratorRegistry::meta(kind).schema();
}

TEST_F(GeneratorValues, NoiseRecipeReadsTypedAndSigns) {
    const GeneratorRecipe recipe = GeneratorRecipe::fromJson(Json::parse(R"({"family":"pixel","token":"noise","seed":7})"));
    ASSERT_EQ(recipe.family(), GeneratorFamily::pixel);
    // The seed belongs to the recipe and not to its parameters: their signature stops at gaussian,
    // and the recipe's own adds the px prefix and the seed.
    EXPECT_EQ(recipe.params()->signature() + "|seed=7", "noise|amount=0.5|monochrome=true|gaussian=false|seed=7");
    EXPECT_EQ(recipe.signature(), "px|noise|amount=0.5|monochrome=true|gaussian=false|seed=7");
    // With every parameter at its default the params object is left out, although the signature
    // above names them all.
    EXPECT_EQ(recipe.toJson().dump(), R"({"family":"pixel","token":"noise","seed":7})");
}

TEST_F(GeneratorValues, FieldKindsTakeWhatTheyAcceptAndKeepTheRest) {
    const ParamsSchemaPtr& mesh = schemaOf(GeneratorKind::meshGradient);
    // Bad list entries are dealt with one by one: "x" is dropped and 2.7 is cut to 2, which leaves
    // two colours and does not bring back the default list.
    EXPECT_EQ(mesh->fromJson(Json::parse(R"({"colors":["x",4278190080,2.7]})")).toJson().dump(),
              R"({"colors":[4278190080,2]})");
    // An index past the enumeration is kept, written as null, and reads back as the default.
    const ParamsSchemaPtr& gradient = schemaOf(GeneratorKind::gradient);
    const ParamValues seven = gradient->fromJson(Json::parse(R"({"type":7})"));
    EXPECT_EQ(seven.at(0), 7);
    EXPECT_EQ(seven.toJson().dump(), R"({"type":null})");
    EXPECT_EQ(gradient->fromJson(seven.toJson()), gradient->defaults());
    // An enumeration also reads from its name, and "angular" is stored as index 2.
    EXPECT_EQ(gradient->fromJson(Json::parse(R"({"type":"angular"})")).at(0), 2);
    // Outside numbers saturate instead of overflowing the conversion.
    const ParamsSchemaPtr& clouds = schemaOf(GeneratorKind::clouds);
    // The second text is 2^64 - 1, which a plain conversion to int64_t would turn into -1. The
    // bound of 9e18 lies just under the largest int64_t, about 9.22e18.
    for (const char* text : {R"({"octaves":1e300})", R"({"octaves":18446744073709551615})"})
        EXPECT_GT(clouds->fromJson(Json::parse(text)).at(1).get<int64_t>(), int64_t(9e18)) << text;
    EXPECT_EQ(clouds->fromJson(Json::parse(R"({"octaves":-1e300})")).at(1).get<int64_t>() < int64_t(-9e18), true);
    // A list one element longer than its default is written whole; an equal one is left out.
    const ParamValues longer = mesh->fromJson(Json::parse(R"({"softness":2,"pointsXY":[0.2,0.25,0.8,0.2,0.25,0.8,0.8,0.8,1]})"));
    // The softness 2 and the last point 1 were given as integers and come back as 2.0 and 1.0,
    // since these fields hold doubles whatever form the number had.
    EXPECT_EQ(longer.toJson().dump(), R"({"pointsXY":[0.2,0.25,0.8,0.2,0.25,0.8,0.8,0.8,1.0],"softness":2.0})");
    EXPECT_EQ(mesh->fromJson(Json::parse(R"({"pointsXY":[0.2,0.25,0.8,0.2,0.25,0.8,0.8,0.8]})")).toJson().dump(), "{}");
}

TEST_F(GeneratorValues, SignaturesWriteDoublesInTheEcmaScriptForm) {
    const ParamsSchemaPtr& flare = schemaOf(GeneratorKind::lensFlare);
    // Exponents carry no padding zero and keep their sign, as in 1e-7 and 1e+21, while a whole
    // value still shows one decimal. The colour was not given and appears with its default.
    EXPECT_EQ(flare->fromJson(Json::parse(R"({"centerX":1e-7,"centerY":1e21,"brightness":1})")).signature(),
              "lensFlare|centerX=1e-7|centerY=1e+21|brightness=1.0|color=4294963408");
    // Commas separate the entries of a list and bars the fields; the enumeration is signed by its
    // index.
    EXPECT_EQ(schemaOf(GeneratorKind::particles)->defaults().signature(),
              "particles|style=0|colors=4294967295,4294961576,4289255679|density=0.5|size=0.05|sizeVariance=0.5|"
              "opacity=0.8|softness=0.8");
}

TEST_F(GeneratorValues, EveryKindRoundTripsItsDefaultsAndAChangedValue) {
    for (const GeneratorMeta& meta : GeneratorRegistry::all()) {
        const ParamsSchemaPtr& schema = meta.schema();
        EXPECT_EQ(meta.paramsFromJson(Json::object()), meta.defaults()) << schema->token();
        EXPECT_EQ(meta.defaults().toJson(), Json::object()) << schema->token();
        ParamValues changed = meta.defaults();
        for (size_t i = 0; i < schema->fields().size(); ++i) {
            const ParamField& field = schema->fields()[i];
            // with returns a changed set, so its result has to be assigned. 0.125 is exact in
            // binary and survives being written and read.
            if (field.kind == ParamFieldKind::doubleField) changed = changed.with(i, 0.125);
            if (field.kind == ParamFieldKind::boolField) changed = changed.with(i, !changed.at(i).get<bool>());
            // Needs at least two entries in each enumeration: an index past the end would be
            // written as null, read back as the default and change the signature.
            if (field.kind == ParamFieldKind::enumIndexField) changed = changed.with(i, 1);
        }
        EXPECT_EQ(schema->fromJson(changed.toJson()).signature(), changed.signature()) << schema->token();
    }
}

}  // namespace
}  // namespace vd
