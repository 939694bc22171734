#include "services/templates/design_template_meta.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TEST(TemplateTokens, DefaultsWriteOnlyTheTwoColoursAndWrongTypesThrow) {
    const TemplateTokens tokens = TemplateTokens::fromJson(Json::object());
    EXPECT_EQ(tokens, TemplateTokens{});
    EXPECT_EQ(tokens.toJson().dump(), R"({"accent":4285357055,"background":4279966502})");
    EXPECT_THROW(TemplateTokens::fromJson(Json::parse(R"({"accent":"#ff0000"})")), std::invalid_argument);
    EXPECT_THROW(TemplateTokens::fromJson(Json::parse(R"({"bodyFont":12})")), std::invalid_argument);
    const TemplateTokens full = TemplateTokens::fromJson(Json::parse(
        R"({"accent":1,"background":2,"displayFont":"Inter","surface":3,"backgroundGradient":{"type":"gradient","gradientType":"radial","stops":[{"color":1,"position":0},{"color":2,"position":1}]}})"));
    EXPECT_EQ(TemplateTokens::fromJson(full.toJson()), full);
}

TEST(TemplateTokens, BackgroundGradientReadsOnlyWellFormedStops) {
    auto gradient = [](const std::string& stops, const std::string& type = "linear") {
        return readTokenBackgroundGradient(
            Json::parse(R"({"type":"gradient","gradientType":")" + type + R"(","stops":[)" + stops + "]}"));
    };
    const auto red = gradient(R"({"color":"#80ff0000","position":0},{"color":"00ff00","position":1})");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->stops[0].color, 0xFFFF0000u);
    EXPECT_EQ(red->stops[1].color, 0xFF00FF00u);
    EXPECT_DOUBLE_EQ(red->angle, 1.5707963267948966);
    const std::string stop = R"({"color":1,"position":0})";
    std::string nine = stop;
    for (int i = 0; i < 8; ++i) nine += "," + stop;
    for (const auto& bad : {gradient(stop), gradient(nine), gradient(R"({"color":1,"position":0.9},{"color":1,"position":0.8})"),
                            gradient(R"({"color":"#12345","position":0},{"color":1,"position":1})"),
                            gradient(stop + "," + stop, "angular")}) {
        EXPECT_FALSE(bad);
    }
    EXPECT_THROW(gradient(R"({"color":1,"position":"0"},{"color":1,"position":1})"), std::invalid_argument);
}

TEST(DesignTemplateMeta, SlotKeysRolesAndTypeErrors) {
    const Json json = Json::parse(
        R"({"templateId":"t1","tokens":{},"roles":{"a":"headline","b":"title"},
            "colorSlots":{"#ff336699:ink":"accent","#ff336699":"accent","#ff336699:fill":"accent","#ff000000:ink":"primary","ff0000:surface":"keep"}})");
    const DesignTemplateMeta meta = DesignTemplateMeta::fromJson(json);
    EXPECT_EQ(meta.roles, (TemplateRoleMap{{"a", TemplateRole::headline}}));
    // Six digits are taken as written: alpha 0.
    EXPECT_EQ(meta.colorSlots, (ColorSlotMap{{{0xFF336699u, ColorUsage::ink}, ColorSlot::accent},
                                             {{0x00FF0000u, ColorUsage::surface}, ColorSlot::keep}}));
    EXPECT_EQ(meta.toJson()["colorSlots"].dump(), R"({"#00ff0000:surface":"keep","#ff336699:ink":"accent"})");
    EXPECT_TRUE(DesignTemplateMeta::fromJson(meta.toJson()).equals(meta));
    EXPECT_EQ(DesignTemplateMeta::fromJson(meta.toJson()).hash(), meta.hash());
    for (const char* bad : {R"({"templateId":3})", R"({"tokens":[]})", R"({"roles":"x"})", R"({"colorSlots":1})"}) {
        EXPECT_THROW(DesignTemplateMeta::fromJson(Json::parse(bad)), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace vd
