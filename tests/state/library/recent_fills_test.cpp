/*
 * Checks the recently used colours, gradients and searches against an in-memory preference store,
 * and the text shown when a stock search fails. The holder tests share a fixture whose container
 * reads from that store. Some write raw values first and then read the provider; others change the
 * holder and look at its list or at what reached the store. Colours and gradients put the newest
 * entry first and have limits of ten and eight.
 */
#include "state/library/recent_fills.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/backend/parse_exception.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

GradientFill gradientOf(uint32_t first, uint32_t second) {
    GradientFill gradient;
    gradient.stops = {GradientStop{first, 0.0}, GradientStop{second, 1.0}};
    return gradient;
}

class LibraryHoldersTest : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    ProviderContainer container{{preferenceStoreProvider.overrideWithValue(prefs)}};
};

TEST_F(LibraryHoldersTest, RecentColorsMoveToTheFrontKeepTenAndAreStored) {
    auto& colors = container.notifier(recentColorsProvider);
    for (uint32_t c : {0xFF000001u, 0xFF000002u, 0xFFFF0000u, 0xFF000004u, 0xFF000005u}) colors.add(c);
    // From the front the list ends in 05, 04, red, 02, 01; adding red again moves it instead of
    // growing the list to six.
    colors.add(0xFFFF0000u);
    const auto& list = container.read(recentColorsProvider);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], FillStyle(SolidFill{0xFFFF0000u}));
    EXPECT_EQ(list[1], FillStyle(SolidFill{0xFF000005u}));
    // Six more colours make eleven, so 0xFF000001 falls off the end and 0xFF000002 becomes the
    // last.
    for (uint32_t c = 10; c < 16; ++c) colors.add(0xFF000000u + c);
    EXPECT_EQ(container.read(recentColorsProvider).size(), 10u);
    EXPECT_EQ(container.read(recentColorsProvider).back(), FillStyle(SolidFill{0xFF000002u})) << "oldest dropped";
    colors.addFill(gradientOf(0xFF112233u, 0xFF445566u));
    // The gradient takes index 0 and pushes the last colour added, c = 15 or 0x0F, to index 1.
    const Json stored = Json::parse(*prefs->getString(RecentColorsNotifier::preferenceKey));
    EXPECT_EQ(stored[0]["type"], "gradient");
    EXPECT_EQ(stored[1], 0xFF00000Fu) << "a solid colour is stored as its ARGB integer";
}

TEST_F(LibraryHoldersTest, StoredColoursAreReadLeniently) {
    Json list = Json::array();
    list.push_back(4294901760u);
    list.push_back(Json{{"type", "solid"}, {"color", 4278190335u}});
    Json oneStop = gradientOf(0xFF000000u, 0xFFFFFFFFu).toJson();
    // With one stop left the gradient is skipped on reading, as are the string and the bare
    // angular object. The two solid colours, one an integer and one an object, keep their order.
    oneStop["stops"].erase(1);
    list.push_back(oneStop);
    list.push_back("junk");
    list.push_back(Json{{"type", "angular"}});
    prefs->setString(RecentColorsNotifier::preferenceKey, list.dump());
    EXPECT_EQ(container.read(recentColorsProvider),
              (std::vector<FillStyle>{SolidFill{0xFFFF0000u}, SolidFill{0xFF0000FFu}}));
    EXPECT_TRUE(RecentColorsNotifier::parse("not json").empty());
}

TEST_F(LibraryHoldersTest, TheNinthRecentGradientDropsTheOldest) {
    auto& gradients = container.notifier(recentGradientsProvider);
    // Nine adds drop i = 0. Adding i = 3 again then gives 3, 8, 7, 6, 5, 4, 2, 1, with nothing
    // more dropped.
    for (uint32_t i = 0; i < 9; ++i) gradients.add(gradientOf(0xFF000000u + i, 0xFFFFFFFFu));
    gradients.add(gradientOf(0xFF000003u, 0xFFFFFFFFu));
    const auto& list = container.read(recentGradientsProvider);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0], gradientOf(0xFF000003u, 0xFFFFFFFFu));
    EXPECT_EQ(list.back(), gradientOf(0xFF000001u, 0xFFFFFFFFu));
}

TEST_F(LibraryHoldersTest, RecentSearchesSkipBlanksAndSaveRemovals) {
    prefs->setStringList(RecentSearchesNotifier::preferenceKey, {"  ", "mountains", " lake ", "mountains"});
    EXPECT_EQ(container.read(recentSearchesProvider), (std::vector<std::string>{"mountains", " lake ", "mountains"}));
    // Both copies of the exact text go. The lake entry keeps its spaces, because reading skips
    // blank entries but does not trim the others.
    container.notifier(recentSearchesProvider).remove("mountains");
    EXPECT_EQ(prefs->getStringList(RecentSearchesNotifier::preferenceKey), std::vector<std::string>{" lake "});
    container.notifier(recentSearchesProvider).clear();
    EXPECT_EQ(prefs->getStringList(RecentSearchesNotifier::preferenceKey), std::vector<std::string>{});
}

TEST(StockSearchErrorMessage, NamesTheFailure) {
    // Taking the error as its own type lets make_exception_ptr store a ParseException whole; a
    // base class parameter would slice off its codes.
    auto of = [](auto error) { return stockSearchErrorMessage(std::make_exception_ptr(error)); };
    EXPECT_EQ(of(std::runtime_error("x")), "Search failed. Try again.");
    EXPECT_EQ(of(ParseException(429, 8001, "")), "Too many searches. Please wait a moment.");
    EXPECT_EQ(of(ParseException(429, 8001, "Slow down")), "Slow down");
    // Here the fixed sentence wins over the error's own text, unlike the 429 above, where a
    // non-empty text is shown.
    EXPECT_EQ(of(ParseException(503, 6007, "x")), "Stock service is unavailable right now. Try again.");
    EXPECT_EQ(of(ParseException(0, -1, "Request timed out")), "Network error. Check your connection and try again.");
    EXPECT_EQ(of(ParseException(500, 1, "")), "Search failed. Try again.");
    EXPECT_EQ(of(ParseException(500, 1, "Bad query")), "Bad query");
}

}  // namespace
}  // namespace vd
