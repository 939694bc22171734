/*
 * Pins down the limits and the lenient reading of AppIconBrief. Briefs are built through capped,
 * copyWith or fromJson, and the tests show that these paths trim, cap and drop duplicates. Writing
 * omits empty members, so an empty brief becomes an empty object.
 */
#include "services/studio/appicon_brief.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// A family emoji: seven code points, eleven UTF-16 units, one user-perceived character.
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

TEST(AppIconBrief, NameIsCappedAtThirtyGraphemesNotCodeUnits) {
    // 31 user-perceived characters, the emoji among the first 30: counting code units would cut
    // far earlier and split the emoji.
    const std::string name = "ab" + kFamily + std::string(28, 'x');
    const AppIconBrief brief = AppIconBrief::capped({}, std::nullopt, name);
    // Two letters, the emoji as one character and 27 of the 28 x's make 30.
    EXPECT_EQ(brief.name(), "ab" + kFamily + std::string(27, 'x'));
    // "e" and a combining acute accent count once as well.
    const std::string accented = std::string("  ") + "e\xCC\x81" + std::string(30, 'y') + "  ";
    // The outer spaces are trimmed before counting, so they use up none of the 30: one accented
    // letter plus 29 y's.
    EXPECT_EQ(AppIconBrief::capped({}, std::nullopt, accented).name(), "e\xCC\x81" + std::string(29, 'y'));
    // Exactly at the limit nothing is cut.
    const std::string thirty = kFamily + std::string(29, 'z');
    EXPECT_EQ(AppIconBrief::capped({}, std::nullopt, thirty).name(), thirty);
    // Avoid keeps sixty.
    EXPECT_EQ(AppIconBrief::capped(std::string(61, 'q')).avoid(), std::string(60, 'q'));
}

TEST(AppIconBrief, VibesKeepFirstThreeDistinct) {
    using enum AppIconVibe;
    const AppIconBrief brief = AppIconBrief::capped({}, std::nullopt, {}, {calm, calm, bold, warm, quirky});
    // Duplicates go before the limit applies. Taking the first three entries as given would yield
    // calm, calm, bold and lose warm.
    EXPECT_EQ(brief.vibes(), (std::vector<AppIconVibe>{calm, bold, warm}));
}

TEST(AppIconBrief, JsonRoundTripAndLenientReading) {
    const AppIconBrief brief =
        AppIconBrief::capped("clip art", AppIconCategory::travel, " Atlas ", {AppIconVibe::elegant});
    EXPECT_EQ(brief.toJson().dump(), R"({"name":"Atlas","category":"travel","vibes":["elegant"],"avoid":"clip art"})");
    EXPECT_EQ(AppIconBrief::fromJson(brief.toJson()), brief);
    EXPECT_EQ(AppIconBrief{}.toJson().dump(), "{}");

    EXPECT_EQ(AppIconBrief::fromJson(Json::array()), AppIconBrief{});
    const AppIconBrief odd = AppIconBrief::fromJson(
        Json::parse(R"({"name":12,"category":"pets","vibes":["warm",3,"loud","warm","bold","calm","minimal"]})"));
    EXPECT_EQ(odd.name(), "");
    EXPECT_FALSE(odd.category().has_value());
    // The number, the unknown "loud" and the second "warm" are skipped without taking a place, so
    // minimal is the fourth valid vibe and is dropped.
    EXPECT_EQ(odd.vibes(), (std::vector<AppIconVibe>{AppIconVibe::warm, AppIconVibe::bold, AppIconVibe::calm}));
}

TEST(AppIconBrief, CopyWithCapsAgainAndClearsCategory) {
    const AppIconBrief brief = AppIconBrief::capped({}, AppIconCategory::music, "Tune");
    const AppIconBrief longer = brief.copyWith(std::nullopt, std::nullopt, std::string(40, 'n'));
    EXPECT_EQ(longer.name(), std::string(30, 'n'));
    EXPECT_EQ(longer.category(), AppIconCategory::music);
    // A nullopt argument means keep the old value, so clearing needs the separate last flag. It
    // wins even over the category passed in the same call.
    const AppIconBrief cleared = brief.copyWith(std::nullopt, AppIconCategory::news, std::nullopt, std::nullopt, true);
    EXPECT_FALSE(cleared.category().has_value());
    EXPECT_NE(brief, cleared);
    EXPECT_EQ(brief.hash(), AppIconBrief::capped({}, AppIconCategory::music, "Tune ").hash());
}

}  // namespace
}  // namespace vd
