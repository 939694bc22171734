#include "services/catalog/text_style_preset.h"

#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

std::optional<TextStylePreset> readStyle(const std::string& members) {
    return TextStylePreset::fromJson(Json::parse(R"({"id":"ghost","name":"Ghost")" + members + "}"));
}

TEST(TextStylePresetRead, EffectsOnAnEmptySilhouetteRejectTheStyle) {
    const std::string shadow = R"(,"effects":[{"type":"dropShadow"}])";
    const struct {
        std::string members;
        bool kept;
    } cases[] = {
        {R"(,"fill":{"type":"solid","color":16711680})" + shadow, false},
        {R"(,"fill":{"type":"solid","color":4294901760},"fillOpacity":0)" + shadow, true},
        {R"(,"fill":{"color":"00ff0000"},"stroke":{"width":2})" + shadow, true},
        {R"(,"fill":{"color":"00ff0000"},"stroke":{"width":0})" + shadow, false},
        {R"(,"fill":{"type":"gradient","stops":[{"color":255},{"color":"#00ffffff"}]})" + shadow, false},
        {R"(,"fill":{"type":"gradient","stops":[{"color":255},{}]})" + shadow, true},
        {R"(,"fill":{"type":"gradient","stops":[]})" + shadow, true},
        {R"(,"fill":{"color":"00ff0000"})", true},
        {R"(,"fill":{"color":"#ff0000"})" + shadow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(readStyle(c.members).has_value(), c.kept);
    }
    LogCapture log;
    EXPECT_FALSE(readStyle(R"(,"fill":{"type":"solid","color":16711680})" + shadow));
    EXPECT_TRUE(log.contains(
        R"(Design catalog: text style "ghost" has a fully transparent fill and no layer stroke, so its silhouette is )"
        R"(empty and none of its 1 effect(s) can draw. Use "fillOpacity": 0 with an opaque fill instead.)"));
}

TEST(TextStylePresetRead, WritesOnlyWhatIsSet) {
    const auto plain = readStyle(R"(,"sampleText":" Aa ","warp":[],"typography":"bold")");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->toJson().dump(), R"({"id":"ghost","name":"Ghost"})");
    const auto full = readStyle(
        R"(,"tags":["a"],"sampleText":"Hi","typography":{"refFontSize":96,"italic":false,"fontFamily":"Inter",)"
        R"("weight":700.5,"trackingEm":0.1,"slantDeg":-4,"fontId":"inter"},"fill":{"color":"#fff"},"fillOpacity":-1,)"
        R"("shadow":{"blur":2},"material":{"kind":"gold"},"warp":[{"k":1}],"rev":3)");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->weight, 701);
    EXPECT_EQ(full->fillOpacity, 0.0);
    EXPECT_EQ(full->toJson().dump(),
              R"({"id":"ghost","name":"Ghost","tags":["a"],"sampleText":"Hi","typography":{"fontFamily":"Inter",)"
              R"("fontId":"inter","weight":701,"trackingEm":0.1,"slantDeg":-4.0,"italic":false,"refFontSize":96.0},)"
              R"("fill":{"color":"#fff"},"fillOpacity":0.0,"shadow":{"blur":2},"material":{"kind":"gold"},)"
              R"("warp":[{"k":1}],"rev":3})");
    EXPECT_EQ(TextStylePreset::fromJson(full->toJson()), full);
}

}  // namespace
}  // namespace vd
