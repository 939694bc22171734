#include "layers/adjustments/image_adjustments.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

std::vector<std::pair<double, double>> pairs(const ToneCurve& curve) {
    std::vector<std::pair<double, double>> out;
    for (const QPointF& p : curve.points) out.emplace_back(p.x(), p.y());
    return out;
}

TEST(ToneCurves, IdentityNormalisingAndJson) {
    EXPECT_TRUE(ToneCurve::fromJson(Json::parse("[[0,0],[1,1]]")).isIdentity());
    EXPECT_FALSE(ToneCurve::fromJson(Json::parse("[[0,0],[0.5,0.5],[1,1]]")).isIdentity());
    EXPECT_EQ(ToneCurve::fromJson(Json::parse("[[0.5,0.7]]")), ToneCurve::identity());
    EXPECT_EQ(pairs(ToneCurve{{{0.3, 0.2}, {0.30005, 0.9}, {1.2, -0.1}}}.normalized()),
              (std::vector<std::pair<double, double>>{{0.30005, 0.9}, {1, 0}}));
    const ToneCurve raw{{{0.8, 1.5}, {0.2, -0.5}}};
    EXPECT_EQ(raw.toJson().dump(), "[[0.8,1.5],[0.2,-0.5]]");
    EXPECT_THROW(ToneCurve::fromJson(Json::parse(R"([[0,0],[1,"a"]])")), std::invalid_argument);
    EXPECT_FALSE(ToneCurves::fromJson(Json::parse(R"({"r":[[0,0],[1,1]]})")));
    EXPECT_THROW(ToneCurves::fromJson(Json::parse(R"({"r":{}})")), std::invalid_argument);
}

TEST(ToneLevels, TransferClampAndCurves) {
    EXPECT_DOUBLE_EQ((LevelsParams{0, 1, 2, 0, 1}.transfer(0.25)), 0.5);
    EXPECT_DOUBLE_EQ((LevelsParams{0.2, 0.8, 1, 0, 1}.transfer(0.1)), 0.0);
    EXPECT_DOUBLE_EQ((LevelsParams{0.2, 0.8, 1, 0, 1}.transfer(0.9)), 1.0);
    const LevelsParams clamped = LevelsParams{.inBlack = 0.5, .inWhite = 0.00001}.clamped();
    EXPECT_DOUBLE_EQ(clamped.inWhite, 2.0 / 255.0);
    EXPECT_DOUBLE_EQ(clamped.inBlack, 0.0);
    EXPECT_EQ(LevelsParams{.gamma = 1.00005}.toCurve(), ToneCurve::identity());
    const ToneCurve curve = LevelsParams{.inBlack = 0.2, .inWhite = 0.8}.toCurve();
    EXPECT_EQ(curve.points.front(), QPointF(0, 0));
    EXPECT_EQ(curve.points.back(), QPointF(1, 1));
    EXPECT_EQ(ToneLevels{.r = LevelsParams{.outWhite = 0.5}}.toJson()->dump(),
              R"({"r":{"inBlack":0.0,"inWhite":1.0,"gamma":1.0,"outBlack":0.0,"outWhite":0.5}})");
    EXPECT_FALSE(ToneLevels::fromJson(Json::parse(R"({"rgb":{"gamma":1.00001}})")));
}

TEST(ColourSubModels, ReadersFollowTheirOwnRules) {
    const auto mixer = ColorMixer::fromJson(Json::parse(R"({"h":[1,2,3,4,5,6,7,8,9,10],"s":[1,2,3]})"));
    ASSERT_TRUE(mixer);
    EXPECT_EQ(mixer->h[7], 8);
    EXPECT_EQ(mixer->s, (std::array<double, 8>{1, 2, 3}));
    EXPECT_THROW(ColorMixer::fromJson(Json::parse(R"({"h":"x"})")), std::invalid_argument);

    EXPECT_EQ(SelectiveColor::fromJson(Json::parse(R"({"c":"x","m":[0.2],"abs":1})"))->mode,
              SelectiveColorMode::relative);
    EXPECT_FALSE(SelectiveColor::fromJson(Json::parse(R"({"abs":true})")));

    EXPECT_FALSE(SplitTone::fromJson(Json::parse(R"({"strength":0,"s":123})")));
    EXPECT_EQ(SplitTone{.strength = 0.3}.toJson()->dump(),
              R"({"s":4286611584,"m":4286611584,"h":4286611584,"strength":0.3,"balance":0.0})");
    EXPECT_FALSE((SplitTone{.strength = 0.3, .sLum = 1e-6}.toJson()->contains("sLum")));
    EXPECT_TRUE((SplitTone{.strength = 0.3, .sLum = 2e-6}.toJson()->contains("sLum")));

    EXPECT_FALSE(ChannelMixer::fromJson(Json::parse(R"({"m":[1,0,0,0,1,0,0,0]})")));
    EXPECT_FALSE(ChannelMixer::fromJson(Json::parse(R"({"m":[1,0,0,0,1,0,0,0,1]})")));
    EXPECT_EQ(ChannelMixer::monochrome({1, 2, 3, 4}).m,
              (std::array<double, 9>{0.3, 0.59, 0.11, 0.3, 0.59, 0.11, 0.3, 0.59, 0.11}));

    EXPECT_FALSE(BlackWhiteMix::fromJson(Json::parse(R"({"amount":1})")));
    EXPECT_EQ(BlackWhiteMix::fromJson(Json::parse(R"({"w":[0,0,0,0,0,0,0,0]})"))->amount, 1.0);

    EXPECT_EQ(CameraCalibration{.gS = 0.4}.toJson()->dump(), R"({"gS":0.4})");

    EXPECT_EQ(ColorOverlay::fromJson(Json::parse(R"({"blend":7})"))->blend, OverlayBlend::multiply);
    EXPECT_EQ(ColorOverlay::fromJson(Json::parse(R"({"blend":-2})"))->blend, OverlayBlend::overlay);
    EXPECT_EQ(ColorOverlay::fromJson(Json::parse("{}"))->opacity, 0.5);
}

TEST(ColourSubModels, GradientMapUsesFiveLowestStopsAndKeepsAll) {
    const auto map =
        GradientMap::fromJson(Json::parse(R"({"stops":[{"p":0.9,"c":1},{"p":0.1,"c":2},{"p":0.5,"c":3},)"
                                          R"({"p":0.3,"c":4},{"p":0.7,"c":5},{"p":0.0,"c":6},{"p":0.2,"c":7}]})"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->count(), 5u);
    std::vector<double> used;
    for (const GradientMapStop& stop : map->sortedStops()) used.push_back(stop.p);
    EXPECT_EQ(used, (std::vector<double>{0.0, 0.1, 0.2, 0.3, 0.5}));
    EXPECT_EQ((*map->toJson())["stops"].size(), 7u);
    EXPECT_EQ((*map->toJson())["stops"][0]["p"], 0.9);
    const GradientMap single{{{0.5, 0xFF00FF00u}}};
    EXPECT_TRUE(single.isIdentity());
    EXPECT_TRUE(single.toJson());
}

}  // namespace
}  // namespace vd
