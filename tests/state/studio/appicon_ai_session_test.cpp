/*
 * Checks how stored app icon results are grouped into concept sets, first by calling the builder
 * directly and then through the provider that follows the results notifier. The builder reads each
 * result's extra JSON for slot, count, styles and brief, and throws on a wrong type. The provider
 * tests add results and read the derived sets, which keep their last good value when a batch
 * cannot be read.
 */
#include "state/studio/appicon_ai_session.h"
#include "state/studio/ai_results_provider.h"

#include "services/studio/studio_json_read.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// The bytes and the prompt carry the id, so an expectation can tell which result filled a slot.
// The extra text must be valid JSON, since the parse throws otherwise.
AiResult conceptResult(std::string id, const char* extra, int64_t createdAt = 0) {
    AiResult item;
    item.id = id;
    item.sha = id;
    item.bytes = "png:" + id;
    item.source = AiResultSource::appIcon;
    item.createdAt = createdAt;
    item.prompt = "prompt " + id;
    item.extra = Json::parse(extra);
    return item;
}

std::vector<std::string> setIds(const std::vector<AppIconConceptSet>& sets) {
    std::vector<std::string> out;
    for (const AppIconConceptSet& set : sets) out.push_back(set.setId);
    return out;
}

TEST(AppIconConceptSet, SlotsStylesAndEmptyPlaces) {
    using enum AppIconConceptStyle;
    const AiResult newer = conceptResult("n", R"({"setId":"s","index":2,"count":4,"styles":["glass"],)"
                                              R"("brief":{"name":"Ledger"},"setCreatedAt":77})");
    const AiResult older = conceptResult("o", R"({"setId":"s","index":0})");
    int64_t createdAt = 0;
    // The count of 4 gives four slots. "n" fills slot 2 and "o" slot 0, which leaves 1 and 3
    // empty. One style is stored, so the other three slots fall back to flat. The prompt comes
    // from the first result in the list, and the stored creation time 77 is handed back through
    // the last argument.
    const AppIconConceptSet set = buildAppIconConceptSet("s", {&newer, &older}, createdAt);
    ASSERT_EQ(set.slotPictures.size(), 4u);
    EXPECT_EQ(set.slotPictures[0], "png:o");
    EXPECT_EQ(set.slotPictures[2], "png:n");
    EXPECT_EQ(set.emptySlots, (std::set<int>{1, 3}));
    EXPECT_EQ(set.styles, (std::vector<AppIconConceptStyle>{glass, flat, flat, flat}));
    EXPECT_EQ(set.prompt, "prompt n");
    EXPECT_EQ(set.brief.name(), "Ledger");
    EXPECT_EQ(createdAt, 77);
}

TEST(AppIconConceptSet, StoredCountIsBoundedBeforeAllocating) {
    struct Case {
        const char* extra;
        // The number of slots expected, filled or empty.
        size_t places;
    };
    // An index can widen the set, as 5 does to six slots, but not without limit: 200 leaves the
    // count of 3 as it is.
    const Case cases[] = {
        {R"({"setId":"s","index":0,"count":1e15})", 64},  // a huge count
        {R"({"setId":"s","index":5,"count":2})", 6},      // an index past the count
        {R"({"setId":"s","index":1,"count":-3})", 2},     // a negative count
        {R"({"setId":"s","index":200,"count":3.9})", 3},  // fraction dropped; index beyond every bound
        {R"({"setId":"s","index":0})", 1},                // no count: the group's size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        const AiResult item = conceptResult("a", c.extra);
        int64_t createdAt = 0;
        EXPECT_EQ(buildAppIconConceptSet("s", {&item}, createdAt).slotPictures.size(), c.places);
    }
    // Each text has one field of the wrong JSON type. A missing count falls back to a default, but
    // a wrong type throws.
    for (const char* extra : {R"({"setId":"s","count":"4"})", R"({"setId":"s","index":[1]})",
                              R"({"setId":"s","setCreatedAt":"now"})", R"({"setId":"s","styles":"glass"})"}) {
        SCOPED_TRACE(extra);
        const AiResult item = conceptResult("a", extra);
        int64_t createdAt = 0;
        EXPECT_THROW(buildAppIconConceptSet("s", {&item}, createdAt), StudioTypeError);
    }
}

class ConceptSetsTest : public ::testing::Test {
  protected:
    AiResultsNotifier& results() { return container.notifier(aiResultsProvider); }
    const AppIconConceptSets& sets() { return container.read(appIconAiProvider); }
    int published() {
        QCoreApplication::processEvents();
        return _published;
    }
    // Called by the test that counts changes; the other one just reads the sets.
    void watch() {
        _subscription = container.listen(appIconAiProvider, [this](const auto&) { ++_published; });
    }

    ProviderContainer container;

  private:
    int _published = 0;
    // Declared after the container, so it is destroyed before the container it listens to.
    ProviderSubscription _subscription;
};

TEST_F(ConceptSetsTest, FollowTheResultsAndKeepExistingSets) {
    watch();
    // Added first but created later, at 200 against 100, so "late" has to end up behind "early".
    results().add("doc", {conceptResult("b1", R"({"setId":"late","index":0})", 200)});
    results().add("doc", {conceptResult("a1", R"({"setId":"early","index":0})", 100),
                          conceptResult("x", R"({"index":0})", 50)});  // no set: ignored
    EXPECT_EQ(setIds(sets().at("doc")), (std::vector<std::string>{"early", "late"}));
    const int before = published();

    // Results of another source change no document's sets: nothing is published.
    AiResult plain = conceptResult("p", "{}");
    // The results themselves do change here; only the sets derived from them stay the same.
    plain.source = AiResultSource::generate;
    results().add("doc", {plain});
    EXPECT_EQ(published(), before);

    // A new batch comes first, ordered by creation time, ahead of the kept ones.
    results().add("doc", {conceptResult("c1", R"({"setId":"newest","index":0,"setCreatedAt":300})")});
    // At 300 this set is the youngest and still goes in front, so the list as a whole is not
    // sorted by time.
    EXPECT_EQ(setIds(sets().at("doc")), (std::vector<std::string>{"newest", "early", "late"}));

    results().drop("doc");
    // The document's key goes away altogether; no empty list stays behind.
    EXPECT_FALSE(sets().contains("doc"));
}

TEST_F(ConceptSetsTest, UnreadableBatchKeepsThePreviousSets) {
    results().add("doc", {conceptResult("a", R"({"setId":"ok","index":0})")});
    // Makes sure there is a good value to fall back on before the unreadable batch arrives.
    ASSERT_EQ(sets().at("doc").size(), 1u);
    results().add("doc", {conceptResult("b", R"({"setId":"bad","count":"many"})")});
    // The failure does not reach the reader: the bad set is left out and the earlier one stays.
    EXPECT_EQ(setIds(sets().at("doc")), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace vd
