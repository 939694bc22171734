/*
 * Checks how the contour and texture parts of a bevel are read from JSON, written back and
 * compared. Reading is forgiving: a range or offset of the wrong type falls back to its default,
 * and a number outside its limits is clamped. The expected texts come from dump(), so they pin the
 * order of the written keys as well as the values.
 */
#include "layers/effects/bevel_contour.h"
#include "layers/effects/bevel_texture.h"
#include "layers/effects/contour/contour_preset.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(BevelContour, ReadsTextsMapsAndClampsTheRange) {
    const BevelContour ring = BevelContour::fromJson("ring");
    EXPECT_TRUE(ring.enabled());
    EXPECT_EQ(ring.contour(), contourPresetById("ring")->contour);
    EXPECT_FALSE(ring.antiAliased());
    EXPECT_EQ(ring.range(), 0.5);
    // The range is held between 0.01 and 1.0, so 0 becomes 0.01 and 5 becomes 1.0. Text is not
    // clamped but replaced by the default 0.5.
    EXPECT_EQ(BevelContour::fromJson(Json::parse(R"({"range":0})")).range(), 0.01);
    EXPECT_EQ(BevelContour::fromJson(Json::parse(R"({"range":5})")).range(), 1.0);
    EXPECT_EQ(BevelContour::fromJson(Json::parse(R"({"range":"wide"})")).range(), 0.5);
    EXPECT_EQ(BevelContour::fromJson(42), BevelContour());
    EXPECT_EQ(BevelContour::fromJson(Json::parse(R"({"enabled":false})")).toJson().dump(),
              R"({"enabled":false,"contour":{"pts":[0.0,0.0,1.0,1.0],"id":"linear"},"range":0.5})");
}

TEST(BevelContour, RoundTripsAndHashesByValue) {
    const BevelContour contour(false, contourPresetById("cove")->contour, true, 0.3);
    EXPECT_EQ(BevelContour::fromJson(contour.toJson()), contour);
    EXPECT_EQ(BevelContour::fromJson(contour.toJson()).hash(), contour.hash());
    EXPECT_NE(contour.copyWith(std::nullopt, std::nullopt, false), contour);
}

TEST(BevelTexture, ReadsWithDefaultsAndClamps) {
    EXPECT_FALSE(BevelTexture::fromJson(Json::parse(R"({"pattern":""})")));
    EXPECT_FALSE(BevelTexture::fromJson("p"));
    // An offset needs two numbers. One bad or missing half discards the pair, so the 3 is not kept
    // as x.
    EXPECT_EQ(BevelTexture::fromJson(Json::parse(R"({"pattern":"p","offset":[3]})"))->offset, EffectOffset{});
    EXPECT_EQ(BevelTexture::fromJson(Json::parse(R"({"pattern":"p","offset":[3,"a"]})"))->offset, EffectOffset{});
    EXPECT_EQ(BevelTexture::fromJson(Json::parse(R"({"pattern":"p","scale":0.2})"))->scale, 1.0);
    EXPECT_EQ(BevelTexture::fromJson(Json::parse(R"({"pattern":"p","depth":-5000})"))->depth, -1000.0);
    // Members still at their default, such as the offset, are left out, while scale and depth are
    // written even at 100.
    EXPECT_EQ(BevelTexture{.pattern = "p"}.toJson().dump(),
              R"({"enabled":true,"pattern":"p","scale":100.0,"depth":100.0})");
}

TEST(BevelTexture, ScalesWithoutClampingAndRoundTrips) {
    const BevelTexture texture{false, "user:ab", false, 400, -20, true, false, {2, -3}};
    const BevelTexture scaled = texture.scaledBy(4);
    EXPECT_EQ(scaled.scale, 1600.0);
    EXPECT_EQ(scaled.offset, (EffectOffset{8, -12}));
    EXPECT_EQ(BevelTexture::fromJson(texture.toJson()), texture);
    EXPECT_EQ(texture.toJson().dump(),
              R"({"enabled":false,"pattern":"user:ab","seamless":false,"scale":400.0,"depth":-20.0,"invert":true,)"
              R"("linkWithLayer":false,"offset":[2.0,-3.0]})");
}

}  // namespace
}  // namespace vd
