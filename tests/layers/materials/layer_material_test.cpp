/*
 * Checks how materials are read from JSON, written back and turned into cache keys. Texts go
 * through the material registry, which picks the kind by the "type" member, and the results are
 * compared as JSON text, key text, value and hash. The exact strings are part of the test: a
 * change to member order, number format or a default shows up here. Two small helpers do the
 * reading, one returning the material and the other the message of the error.
 */
#include "layers/materials/layer_material.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

LayerMaterial read(const char* text) {
    return MaterialRegistry::fromJson(Json::parse(text));
}

// Catches std::invalid_argument only. Any other exception, such as the JSON library's own parse
// error, escapes and fails the test, so a refusal has to be of this type to count.
std::string failure(const char* text) {
    try {
        read(text);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "no error";
}

TEST(LayerMaterial, RefusesUnknownTypesAndMissingRequiredMembers) {
    EXPECT_EQ(failure(R"({"type":"velvet"})"), "Unknown material type: velvet");
    // A missing type is reported as the word null, in the same message as an unknown one.
    EXPECT_EQ(failure(R"({"opacity":1})"), "Unknown material type: null");
    // In turn: a type that is not text, a solid without a colour, a fractional colour, a metal
    // without its base colour, a texture without a path, and a glass member of the wrong type.
    // Glass has no required member, so only a wrong type can fail there.
    for (const char* text : {R"({"type":5})", R"({"type":"solid"})", R"({"type":"solid","color":1.5})",
                             R"({"type":"metal"})", R"({"type":"texture"})", R"({"type":"glass","blurSigma":"soft"})"})
        EXPECT_NE(failure(text), "no error") << text;
}

TEST(LayerMaterial, CacheKeysOfTheDefaults) {
    const LayerMaterial solid = read(R"({"type":"solid","color":4281558681})");
    // 4281558681 is ff336699 in hex. The empty place after the kind letter is the preset id, which
    // the metal key below fills with gold. Hex is not padded: base colour 255 gives ff.
    EXPECT_EQ(solid.cacheKey(), "s||1.000|ff336699|0.000");
    const LayerMaterial glass = read(R"({"type":"glass"})");
    EXPECT_EQ(glass.cacheKey(), "g||1.000|8.00|ffffffff|0.100|0.400|2.00|0.000|0.000|0.000|0.350|0.000");
    // The key still carries the default frost scale as 0.350, while the JSON leaves it out.
    EXPECT_FALSE(glass.toJson().contains("frostScale"));
    EXPECT_EQ(read(R"({"type":"metal","baseColor":255,"presetId":"gold"})").cacheKey(),
              "m|gold|1.000|ff|0.200|0.000|315.0");
}

TEST(LayerMaterial, GlassWritesFrostMembersOnlyWhenTheyMatter) {
    const Json json = GlassMaterial{.frostScale = 0.5}.toJson();
    EXPECT_EQ(json["frostScale"], 0.5);
    EXPECT_FALSE(json.contains("frost"));
    EXPECT_FALSE(json.contains("grain"));
    const Json frosted = GlassMaterial{.frost = 0.2, .grain = 0.1}.toJson();
    // The frost scale was not set here. Its default of 0.35 is written because frost is above
    // zero, whereas above it was written for differing from the default.
    EXPECT_EQ(frosted["frostScale"], 0.35);
}

TEST(LayerMaterial, TextureKeysFitAndNormalMap) {
    TextureMaterial texture{.textureAssetPath = "assets/wood.jpg", .fit = TextureFit::cover};
    EXPECT_TRUE(texture.cacheKey().ends_with("|f:cover"));
    // The ninth argument is the normal map path. An empty argument means keep, so removing the
    // path takes a flag of its own, the last argument used below.
    texture = texture.copyWith({}, {}, {}, {}, {}, {}, {}, {}, std::string("n.png"));
    EXPECT_NE(texture.cacheKey().find("|n:n.png|a:|l:315.00,45.00,1.000"), std::string::npos) << texture.cacheKey();
    EXPECT_FALSE(texture.copyWith({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, true).normalPath);

    EXPECT_EQ(read(R"({"type":"texture","textureAssetPath":"a","source":"cloud"})").toJson()["source"], "cloud");
    // An unknown source does not make the read fail; it is dropped and so not written back.
    EXPECT_FALSE(read(R"({"type":"texture","textureAssetPath":"a","source":"moon"})").toJson().contains("source"));
    // The light members are written only with a normal map.
    EXPECT_FALSE(
        read(R"({"type":"texture","textureAssetPath":"a","lightAngleDeg":10})").toJson().contains("lightAngleDeg"));
    // This form has the type name in front, while the key and the JSON use plain "cover".
    EXPECT_EQ(toString(TextureFit::cover), "TextureFit.cover");
}

// Every written form reads back as the same value and writes the same text.
TEST(LayerMaterial, WrittenFormsReadBackUnchanged) {
    // The texts are compared character by character with what toJson writes, so members must stand
    // in written order and doubles need their decimals, as in 1.0. The glass example lists
    // frostScale at its default because its frost is 0.5.
    const char* const examples[] = {
        R"({"type":"solid","presetId":"p","opacity":0.5,"color":4281558681,"roughness":0.25})",
        R"({"type":"metal","presetId":"","opacity":1.0,"baseColor":4294951175,"roughness":0.2,"anisotropy":0.6,)"
        R"("lightAngleDeg":300.0})",
        R"({"type":"texture","presetId":"","opacity":1.0,"textureAssetPath":"user:ab","scale":2.0,)"
        R"("rotationDeg":15.0,"tintColor":4294901760,"tintStrength":0.3,"roughness":0.5,"normalPath":"n",)"
        R"("armPath":"a","lightAngleDeg":300.0,"lightElevationDeg":30.0,"normalStrength":1.5,)"
        R"("source":"library","fit":"cover","label":"Oak","attribution":{"assetId":"oak","name":"Oak",)"
        R"("authors":["A"]}})",
        R"({"type":"glass","presetId":"glass_liquid","opacity":1.0,"blurSigma":12.0,"tintColor":4294967295,)"
        R"("tintStrength":0.1,"edgeHighlight":0.4,"thicknessPx":2.0,"refraction":1.2,"dispersion":0.3,)"
        R"("frost":0.5,"frostScale":0.35,"grain":0.2})",
    };
    for (const char* text : examples) {
        const LayerMaterial material = read(text);
        EXPECT_EQ(material.toJson().dump(), text);
        EXPECT_EQ(MaterialRegistry::fromJson(material.toJson()), material);
        EXPECT_EQ(MaterialRegistry::fromJson(material.toJson()).hash(), material.hash());
        EXPECT_EQ(MaterialRegistry::hashOf(material), MaterialRegistry::hashOf(read(text)));
    }
    EXPECT_EQ(MaterialRegistry::hashOf(std::nullopt), "");
    // An attribution without an asset id is not kept.
    EXPECT_FALSE(read(R"({"type":"texture","textureAssetPath":"a","attribution":{"name":"x"}})")
                     .get<TextureMaterial>()
                     ->attribution);
}

}  // namespace
}  // namespace vd
